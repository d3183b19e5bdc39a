// The window as fonts and the screen's scale make it: it grows with them, nothing on any page or
// dialog is cut short, and the operator's size is kept. The same tests run again with
// QT_FONT_DPI=144 and with QT_SCALE_FACTOR=1.5 (see CMakeLists.txt).

#include "tests/app/fixture.h"

#include "dialogs/ContourUI.h"
#include "dialogs/ManualNotchUI.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QtTest/QTest>

namespace {

// Every label, button and combo box shown on `root` that is narrower or lower than its text
// needs, or that reaches out of `root`.
std::vector<std::string> cutShort(QWidget* root) {
    std::vector<std::string> faults;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(root))
            continue;
        auto* label = qobject_cast<QLabel*>(widget);
        if (!label && !qobject_cast<QAbstractButton*>(widget) && !qobject_cast<QComboBox*>(widget))
            continue;
        if (label && label->text().isEmpty())
            continue;
        const QSize needed = label && label->wordWrap() ? QSize(label->minimumSizeHint().width(),
                                                                label->heightForWidth(label->width()))
                             : label                    ? widget->sizeHint()
                                                        : widget->minimumSizeHint();
        const QRect onRoot(widget->mapTo(root, QPoint(0, 0)), widget->size());
        if (widget->width() < needed.width() || widget->height() < needed.height() ||
            !root->rect().contains(onRoot))
            faults.push_back(widget->objectName().toStdString() + " is " + std::to_string(widget->width()) +
                             "x" + std::to_string(widget->height()) + ", needs " +
                             std::to_string(needed.width()) + "x" + std::to_string(needed.height()));
    }
    return faults;
}

std::string lines(const std::vector<std::string>& texts) {
    std::string text;
    for (const std::string& line : texts)
        text += line + "\n";
    return text;
}

class LayoutTest : public FrontPanelTest {};

} // namespace

// On each page, and in the dialogs, every text fits its widget.
TEST_F(LayoutTest, NoTextIsCutShort) {
    QTabWidget* tabs = window->ui.tabWidget;
    for (int i = 0; i < tabs->count(); ++i) {
        SCOPED_TRACE(tabs->tabText(i).toStdString());
        tabs->setCurrentIndex(i);
        runEventsFor(20);
        const std::vector<std::string> faults = cutShort(tabs->widget(i));
        EXPECT_TRUE(faults.empty()) << lines(faults);
    }
    const std::vector<QDialog*> dialogs = {new ContourUI(window.get()), new ManualNotchUI(window.get())};
    for (QDialog* dialog : dialogs) {
        SCOPED_TRACE(dialog->windowTitle().toStdString());
        dialog->show();
        runEventsFor(20);
        const std::vector<std::string> faults = cutShort(dialog);
        EXPECT_TRUE(faults.empty()) << lines(faults);
        delete dialog;
    }
}

// The frequency shows all its digits at any font size.
TEST_F(LayoutTest, FrequencyShowsEveryDigit) {
    radioSends("IF001014074000+000000200000;");
    QLineEdit* vfo = window->ui.VFO;
    EXPECT_EQ(vfo->text(), "14.074.000");
    EXPECT_GE(vfo->contentsRect().width(), vfo->fontMetrics().horizontalAdvance(vfo->text()));
}

// The window grows when the operator pulls it larger, and opens at that size next time.
TEST_F(LayoutTest, WindowGrowsAndKeepsItsSize) {
    const QSize least = window->minimumSize();
    EXPECT_GE(least.width(), 963);
    EXPECT_GE(least.height(), 685);
    const QSize larger = least + QSize(120, 80);
    window->resize(larger);
    ASSERT_TRUE(runEventsUntil([&] { return window->size() == larger; }, 2000));
    // The page follows: the VFO line and the sliders take the room.
    EXPECT_TRUE(cutShort(window->ui.tab).empty());
    window.reset();
    Corvane& again = start();
    EXPECT_EQ(again.size(), larger);
}
