/*
 * Lists the settings whose stored value differs from the radio's, one checkable row each, and lets
 * the operator pick which to send. The settings vector keeps the rows' order, so a row number is
 * also an index into it. OK only starts the sending: it locks the table, shows the progress bar
 * and emits sendRequested, and whoever answers reads checkedSettings and reports through
 * showProgress. Cancel before the start closes the window; after it, it emits cancelRequested just
 * once and leaves the window open.
 */
#include "dialogs/RestoreSettingsDialog.h"

#include "backup/menu_names.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Column numbers of the table, in the order of the header labels.
enum Column { Item, Name, InFile, OnRadio };

} // namespace

RestoreSettingsDialog::RestoreSettingsDialog(QWidget* parent, const QString& description,
                                             const std::vector<Backup::Setting>& differing,
                                             const Backup::Reported& radio)
    : QDialog(parent), table(new QTableWidget(static_cast<int>(differing.size()), 4, this)),
      progress(new QProgressBar(this)),
      buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)),
      message(new QLabel(description, this)), settings(differing) {
    setWindowTitle("Restore Settings");
    resize(640, 520);
    table->setAccessibleName("Settings in the file and on the radio");
    table->setHorizontalHeaderLabels({"Item", "Name", "In the file", "On the radio"});
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int row = 0; row < static_cast<int>(differing.size()); ++row) {
        const Backup::Setting& setting = differing[static_cast<std::size_t>(row)];
        auto* item = new QTableWidgetItem(QString::fromStdString(Backup::ItemText(setting.number)));
        // The cell is only enabled and checkable, so it cannot be selected or edited; every row
        // starts checked, so OK with no change sends them all.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        table->setItem(row, Item, item);
        // Every setting number is expected to have a menu entry, since the result is used without
        // a check.
        table->setItem(row, Name, new QTableWidgetItem(Backup::FindMenuName(setting.number)->name));
        table->setItem(row, InFile, new QTableWidgetItem(QString::number(setting.value)));
        const std::optional<int> now = Backup::ReportedValue(radio, setting.number);
        table->setItem(row, OnRadio,
                       new QTableWidgetItem(now ? QString::number(*now) : QString("not known")));
    }
    table->horizontalHeader()->setStretchLastSection(true);
    table->resizeColumnsToContents();
    message->setWordWrap(true);
    // Only a starting range; onOk sets the real one from the checked count before showing the bar.
    progress->setRange(0, 1);
    progress->setValue(0);
    progress->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(message);
    layout->addWidget(table);
    layout->addWidget(progress);
    layout->addWidget(buttons);
    connect(buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, &RestoreSettingsDialog::onOk);
    connect(buttons->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
            &RestoreSettingsDialog::reject);
}

std::vector<Backup::Setting> RestoreSettingsDialog::checkedSettings() const {
    std::vector<Backup::Setting> checked;
    // Rows are read in table order, so the result keeps the order of the settings given and leaves
    // out unchecked ones.
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->item(row, Item)->checkState() == Qt::Checked)
            checked.push_back(settings[static_cast<std::size_t>(row)]);
    return checked;
}

void RestoreSettingsDialog::showProgress(int done) {
    // The value counts settings confirmed so far, out of the count onOk set as the bar's maximum.
    progress->setValue(done);
}

void RestoreSettingsDialog::onOk() {
    const int count = static_cast<int>(checkedSettings().size());
    // With nothing checked the window stays open and usable, and nothing is emitted.
    if (count == 0) {
        message->setText("No setting is checked: nothing to send.");
        return;
    }
    // From here on, reject no longer closes the window.
    started = true;
    table->setEnabled(false);
    buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
    progress->setRange(0, count);
    progress->setValue(0);
    progress->show();
    message->setText(
        QString("Sending %1 settings, each once the radio has confirmed the one before.").arg(count));
    // onOk never calls accept, so the window stays open while the settings go out.
    emit sendRequested();
}

// Cancel, the Escape key and the window's close button: once sending has started, the
// window stays until the setting on its way is confirmed.
void RestoreSettingsDialog::reject() {
    if (!started) {
        QDialog::reject();
        return;
    }
    // A second Cancel or Escape is ignored, so cancelRequested goes out at most once.
    if (cancelled)
        return;
    cancelled = true;
    buttons->button(QDialogButtonBox::Cancel)->setEnabled(false);
    message->setText("Stopping once the radio has confirmed the setting on its way.");
    emit cancelRequested();
}
