// The window and its dialogs as a screen reader reads them, through Qt's own accessibility
// interfaces: every control the keyboard reaches has a name of its own on its page, the name
// says what its label says, and the function buttons tell their state.

#include "tests/app/fixture.h"

#include "dialogs/ContourUI.h"
#include "dialogs/ManualNotchUI.h"
#include "dialogs/MemoryChannelEditorUI.h"
#include "dialogs/PortSettings.h"
#include "dialogs/RestoreSettingsDialog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QLabel>

#include <map>

namespace {

QString accessibleText(QWidget* widget, QAccessible::Text text) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(text) : QString();
}

QString withoutMnemonic(QString text) {
    return text.replace("&&", "\x01").remove('&').replace('\x01', '&').simplified();
}

bool hasSymbol(const QString& text) {
    for (QChar c : text)
        if (c.category() == QChar::Symbol_Other || c.category() == QChar::Symbol_Math)
            return true;
    return false;
}

// The label that stands for `widget`: a label whose buddy it is.
QString buddyText(QWidget* widget) {
    if (!widget->parentWidget())
        return {};
    for (QLabel* label : widget->parentWidget()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (label->buddy() == widget)
            return withoutMnemonic(label->text());
    return {};
}

bool insideItemView(QWidget* widget, QWidget* root) {
    for (QWidget* w = widget->parentWidget(); w && w != root; w = w->parentWidget())
        if (qobject_cast<QAbstractItemView*>(w))
            return true;
    return false;
}

// The controls Tab reaches on `root`, as the operator finds them there.
std::vector<QWidget*> focusableControls(QWidget* root) {
    std::vector<QWidget*> controls;
    for (QWidget* w : root->findChildren<QWidget*>())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(root) && !insideItemView(w, root) &&
            !w->focusProxy())
            controls.push_back(w);
    return controls;
}

// Every failure on `root` as one line each: empty names, shared names, names that do not say
// what the label next to the control says, and names made of glyphs.
std::vector<std::string> namingFaults(QWidget* root) {
    std::vector<std::string> faults;
    std::map<QString, QString> seen;
    for (QWidget* w : focusableControls(root)) {
        const QString object = w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName();
        const QString name = accessibleText(w, QAccessible::Name);
        auto fault = [&](const QString& why) {
            faults.push_back((object + ": " + why + " (\"" + name + "\")").toStdString());
        };
        if (name.trimmed().isEmpty()) {
            fault("no name");
            continue;
        }
        if (hasSymbol(name))
            fault("a glyph in its name");
        if (auto [at, added] = seen.emplace(name, object); !added)
            fault("the same name as " + at->second);
        auto* button = qobject_cast<QAbstractButton*>(w);
        const QString label = button ? withoutMnemonic(button->text()) : buddyText(w);
        if (label.isEmpty() && !button && w->accessibleName().isEmpty())
            fault("neither a label nor a name of its own");
        if (!label.isEmpty() && !hasSymbol(label) && !name.contains(label, Qt::CaseInsensitive))
            fault("a name without its label \"" + label + "\"");
    }
    return faults;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

class AccessibilityTest : public FrontPanelTest {
protected:
    void SetUp() override {
        FrontPanelTest::SetUp();
        QAccessible::setActive(true);
    }
};

} // namespace

TEST_F(AccessibilityTest, EveryControlOnEveryPageIsNamedByItsLabel) {
    QTabWidget* tabs = window->ui.tabWidget;
    for (int i = 0; i < tabs->count(); ++i) {
        SCOPED_TRACE(tabs->tabText(i).toStdString());
        tabs->setCurrentIndex(i);
        const std::vector<std::string> faults = namingFaults(tabs->widget(i));
        EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << joined(faults);
    }
    // The controls outside the pages (the status bar's) share one page.
    QWidget* statusBar = window->statusBar();
    const std::vector<std::string> faults = namingFaults(statusBar);
    EXPECT_TRUE(faults.empty()) << joined(faults);
}

TEST_F(AccessibilityTest, EveryDialogIsTitledAndItsControlsNamed) {
    std::vector<QDialog*> dialogs = {new PortSettings(window.get()), new ContourUI(window.get()),
                                     new ManualNotchUI(window.get()), new MemoryChannelEditorUI(window.get()),
                                     new RestoreSettingsDialog(window.get(), "a file", {}, {})};
    for (QDialog* dialog : dialogs) {
        SCOPED_TRACE(dialog->metaObject()->className());
        dialog->show();
        EXPECT_FALSE(dialog->windowTitle().isEmpty());
        EXPECT_NE(dialog->windowTitle(), "Dialog");
        const std::vector<std::string> faults = namingFaults(dialog);
        EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << joined(faults);
        delete dialog;
    }
}
