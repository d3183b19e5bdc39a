// Saving the radio's menu settings to a file and restoring them: the buttons on the Misc page,
// the check of a file before anything is sent, and the restore that sends one setting at a
// time, each once the radio has reported the one before.
#include "app/Corvane.h"
#include "app/timeouts.h"
#include "app/trace.h"
#include "backup/menu_names.h"
#include "backup/setting_commands.h"
#include "backup/settings_file.h"
#include "dialogs/RestoreSettingsDialog.h"

#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QPushButton>
#include <QSaveFile>
#include <QStatusBar>
#include <QTimer>

#include <fmt/format.h>

namespace {

const QString fileFilter = "Corvane settings (*.json);;All files (*)";

// Item numbers as Backup::ItemText names them, comma-separated for the status bar; an empty list
// gives an empty text.
QString itemList(const std::vector<int>& items) {
    QStringList texts;
    for (int item : items)
        texts << QString::fromStdString(Backup::ItemText(item));
    return texts.join(", ");
}

} // namespace

// The buttons go in the CAT group, in code: the Misc page's form is shared with others, and
// its columns have no height to spare for a group of their own.
void Corvane::addBackupButtons() {
    auto* save = new QPushButton("Save settings…", ui.gpCAT);
    save->setObjectName("pbSaveSettings");
    save->setToolTip("Write every menu setting the radio has reported to a file");
    auto* restore = new QPushButton("Restore settings…", ui.gpCAT);
    restore->setObjectName("pbRestoreSettings");
    restore->setToolTip("Send the settings of a saved file back to the radio");
    ui.catForm->addRow(save);
    ui.catForm->addRow(restore);
    connect(save, &QPushButton::clicked, this, &Corvane::onSaveSettingsClicked);
    connect(restore, &QPushButton::clicked, this, &Corvane::onRestoreSettingsClicked);
    // Each restore step waits on this single-shot timer. It is made here, so these buttons must be
    // added before any restore runs: sendNextSetting and endSettingsRestore use it without a
    // check.
    settingsRestore.settingTimer = new QTimer(this);
    settingsRestore.settingTimer->setSingleShot(true);
    settingsRestore.settingTimer->setInterval(readTimeoutMs);
    connect(settingsRestore.settingTimer, &QTimer::timeout, this, &Corvane::onSettingUnanswered);
}

void Corvane::onSaveSettingsClicked() {
    const QString path =
        QFileDialog::getSaveFileName(this, "Save Settings", "FT-891 settings.json", fileFilter);
    if (!path.isEmpty())
        saveSettingsTo(path);
}

void Corvane::onRestoreSettingsClicked() {
    const QString path = QFileDialog::getOpenFileName(this, "Restore Settings", QString(), fileFilter);
    if (!path.isEmpty())
        restoreSettingsFrom(path);
}

bool Corvane::saveSettingsTo(const QString& path) {
    // Written into the file as its saving time, in UTC, and shown in the restore dialog's
    // description when the file is read back.
    const QString savedAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    const Backup::WrittenSettings written =
        Backup::WriteSettingsFile(radio.menu.reported(), savedAt.toStdString());
    // Checked before the file is opened, so an existing file at the path is left as it was when
    // there is nothing to save.
    if (written.count == 0) {
        statusBar()->showMessage("The radio has reported no menu settings yet: nothing saved.");
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the path only on commit, so a failed write
    // leaves any earlier file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(written.json.data(), static_cast<qint64>(written.json.size())) < 0 || !file.commit()) {
        statusBar()->showMessage(QString("Could not write %1: %2").arg(path, file.errorString()));
        return false;
    }
    QString message =
        QString("Saved %1 menu settings to %2.").arg(written.count).arg(QFileInfo(path).fileName());
    if (!written.missing.empty())
        message += QString(" Not reported by the radio, left out: %1.").arg(itemList(written.missing));
    if (!written.unknown.empty())
        message += QString(" Values no file could restore, left out: %1.").arg(itemList(written.unknown));
    QStringList leftOut;
    for (const Backup::LeftOut& group : written.leftOut)
        leftOut << QString("%1 (%2)").arg(itemList(group.items), QString::fromStdString(group.why));
    if (!leftOut.empty())
        message += QString(" Left out: %1.").arg(leftOut.join("; "));
    statusBar()->showMessage(message);
    return true;
}

RestoreSettingsDialog* Corvane::restoreSettingsFrom(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    // Every refusal says why in the status bar and the trace and returns no dialog, so each check
    // can return it directly.
    const auto refuse = [this, &name](const QString& why) -> RestoreSettingsDialog* {
        statusBar()->showMessage(QString("%1 not restored: %2. Nothing was sent.").arg(name, why));
        Trace(fmt::format("settings file {:s} refused: {:s}\r\n", name.toStdString(), why.toStdString()));
        return nullptr;
    };
    // One restore at a time: restoreDialog is set when its dialog is made and cleared in
    // endSettingsRestore.
    if (readBackInProgress || settingsRestore.restoreDialog)
        return refuse("the radio is busy with a read-back or another restore");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(file.errorString());
    // A file larger than any settings file is refused without being read whole.
    const QByteArray bytes = file.read(static_cast<qint64>(Backup::maxSettingsFileBytes) + 1);
    // With one byte past the limit read, a file of exactly maxSettingsFileBytes arrives whole and
    // a longer one arrives one byte over, so ReadSettingsFile sees that it is too large.
    const Backup::ReadSettings read = Backup::ReadSettingsFile(bytes.toStdString());
    if (!read.file)
        return refuse(QString::fromStdString(read.problem));
    const Backup::Reported reported = radio.menu.reported();
    // Only settings whose value differs from what the radio has reported are offered; if none
    // differ, nothing is shown or sent.
    std::vector<Backup::Setting> differing;
    for (const Backup::Setting& setting : read.file->settings)
        if (Backup::ReportedValue(reported, setting.number) != setting.value)
            differing.push_back(setting);
    if (differing.empty()) {
        statusBar()->showMessage(QString("The radio already holds every setting in %1.").arg(name));
        return nullptr;
    }
    const Backup::Firmware& firmware = read.file->firmware;
    QString origin = QString("%1, saved %2").arg(name, QString::fromStdString(read.file->saved));
    // The firmware part is added only when the main version is known; the DSP and display versions
    // are shown as the file gives them, even when empty.
    if (!firmware.main.empty())
        origin += QString(" (firmware main %1, DSP %2, display %3)")
                      .arg(QString::fromStdString(firmware.main), QString::fromStdString(firmware.dsp),
                           QString::fromStdString(firmware.display));
    const QString description = QString("%1: %2 of its %3 settings differ from the radio's. Uncheck those to "
                                        "keep; OK sends the others.")
                                    .arg(origin)
                                    .arg(differing.size())
                                    .arg(read.file->settings.size());
    auto* dialog = new RestoreSettingsDialog(this, description, differing, reported);
    // The dialog is deleted when it closes; restoreDialog is a plain pointer, set to null in
    // endSettingsRestore right after the dialog is accepted.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    settingsRestore.restoreDialog = dialog;
    connect(dialog, &RestoreSettingsDialog::sendRequested, this, &Corvane::startSettingsRestore);
    // Cancel only sets the flag: the setting already sent is still awaited, and the restore ends
    // at the next sendNextSetting, reported as cancelled.
    connect(dialog, &RestoreSettingsDialog::cancelRequested, this,
            [this] { settingsRestore.settingsRestoreCancelled = true; });
    dialog->show();
    return dialog;
}

void Corvane::startSettingsRestore() {
    // The checked settings are copied when OK is pressed and the counts start again; with none
    // checked, sendNextSetting ends at once with 0 of 0 restored.
    settingsRestore.settingsToSend.clear();
    for (const Backup::Setting& setting : settingsRestore.restoreDialog->checkedSettings())
        settingsRestore.settingsToSend.push_back({setting.number, setting.value});
    settingsRestore.settingsConfirmed = 0;
    settingsRestore.settingsRefused.clear();
    settingsRestore.settingsRestoreCancelled = false;
    sendNextSetting();
}

// The radio does not answer a set command: the read after it brings the value it now holds.
// With auto-information on, the radio reports a changed item by itself first; either answer
// confirms the setting. An item the menu does not take goes by the command that sets it, and
// that command's answer confirms it.
void Corvane::sendNextSetting() {
    // settingsConfirmed is both the count of answered settings and the index of the next one to
    // send.
    if (settingsRestore.settingsRestoreCancelled ||
        settingsRestore.settingsConfirmed == settingsRestore.settingsToSend.size()) {
        endSettingsRestore();
        return;
    }
    const SettingsRestore::SettingToSend& setting =
        settingsRestore.settingsToSend[settingsRestore.settingsConfirmed];
    // When sendIfOpen does not send, the restore ends here and the settings after this one are
    // never sent.
    if (!sendIfOpen(Backup::SetCommand({setting.number, setting.value}), false)) {
        endSettingsRestore("the port is closed");
        return;
    }
    write(Backup::ReadCommand(setting.number));
    // Zero means no setting is awaited; the timer started next ends the restore if this item is
    // not reported within readTimeoutMs.
    settingsRestore.settingAwaited = setting.number;
    settingsRestore.settingTimer->start();
}

void Corvane::onSettingReported(int item, int value) {
    // Reports of other items, and every report while nothing is awaited, leave the restore as it
    // is.
    if (settingsRestore.settingAwaited == 0 || item != settingsRestore.settingAwaited)
        return;
    settingsRestore.settingTimer->stop();
    settingsRestore.settingAwaited = 0;
    const SettingsRestore::SettingToSend& setting =
        settingsRestore.settingsToSend[settingsRestore.settingsConfirmed];
    // A report that differs still counts as an answer: with 1 sent and 0 reported, the item joins
    // settingsRefused and the restore moves on.
    if (value != setting.value) {
        settingsRestore.settingsRefused.push_back(item);
        Trace(fmt::format("{:s} holds {:d}, not {:d}\r\n", Backup::ItemText(item), value, setting.value));
    }
    ++settingsRestore.settingsConfirmed;
    if (settingsRestore.restoreDialog)
        settingsRestore.restoreDialog->showProgress(static_cast<int>(settingsRestore.settingsConfirmed));
    sendNextSetting();
}

void Corvane::onItemReported(int item, int value) {
    // The value is recorded with the radio's reported menu before it is matched against any
    // restore in progress.
    radio.report(&Radio::RadioState::menu, Radio::Field::Menu, item, std::to_string(value));
    onSettingReported(item, value);
}

void Corvane::onSettingUnanswered() {
    // The item is read before settingAwaited is cleared, so the message can name it.
    const int item = settingsRestore.settingAwaited;
    settingsRestore.settingAwaited = 0;
    endSettingsRestore(
        QString("the radio did not answer for %1").arg(QString::fromStdString(Backup::ItemText(item))));
}

void Corvane::endSettingsRestore(const QString& why) {
    settingsRestore.settingTimer->stop();
    const std::size_t total = settingsRestore.settingsToSend.size();
    // Every refused item was also counted as confirmed, so the difference never drops below zero:
    // with 5 to send, 4 answered, 1 of them refused, and then a timeout, this gives "Restored 3 of
    // 5 settings; stopped: …".
    QString message = QString("Restored %1 of %2 settings")
                          .arg(settingsRestore.settingsConfirmed - settingsRestore.settingsRefused.size())
                          .arg(total);
    if (!why.isEmpty())
        message += QString("; stopped: %1").arg(why);
    else if (settingsRestore.settingsConfirmed < total)
        message += "; cancelled";
    if (!settingsRestore.settingsRefused.empty())
        message +=
            QString("; the radio kept its own value for %1").arg(itemList(settingsRestore.settingsRefused));
    statusBar()->showMessage(message + ".");
    settingsRestore.settingsToSend.clear();
    // Accepting closes the dialog, which is then deleted, so the pointer is cleared right after.
    if (settingsRestore.restoreDialog)
        settingsRestore.restoreDialog->accept();
    settingsRestore.restoreDialog = nullptr;
}
