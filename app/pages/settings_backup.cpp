/*
 * Turns the two buttons into a save and a restore of the radio's menu settings. Saving passes the
 * menu values the radio has reported to Backup::WriteSettingsFile, writes the result through
 * QSaveFile and says in the status bar what went in and what was left out. Restoring reads a file,
 * keeps only the settings whose value differs from the radio's report and shows them in a
 * RestoreSettingsDialog. When the dialog asks to send, the checked settings go out one at a time:
 * a set, then a read, and the next only once onSettingReported brings the awaited item; the
 * single-shot timer ends the restore when no answer comes. restoreDialog, settingsToSend,
 * settingsConfirmed, settingAwaited and settingsRefused hold one restore between these calls, and
 * endSettingsRestore closes it.
 */
#include "app/pages/settings_backup.h"
#include "app/timeouts.h"
#include "app/trace.h"
#include "backup/menu_names.h"
#include "backup/setting_commands.h"
#include "backup/settings_file.h"
#include "dialogs/RestoreSettingsDialog.h"
#include "radio/radio_state.h"

#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QMainWindow>
#include <QPushButton>
#include <QSaveFile>
#include <QStatusBar>
#include <QTimer>

#include <fmt/format.h>

namespace {

const QString fileFilter = "Corvane settings (*.json);;All files (*)";

// Each item number becomes its menu text, and the texts are joined by ", ": two items give "A, B".
// An empty list gives an empty string.
QString itemList(const std::vector<int>& items) {
    QStringList texts;
    for (int item : items)
        texts << QString::fromStdString(Backup::ItemText(item));
    return texts.join(", ");
}

} // namespace

// The window is the QObject parent, so this object is deleted with the window.
SettingsBackup::SettingsBackup(const Radio::RadioState& radio, Host host, QMainWindow* window, QWidget* group,
                               QFormLayout* form)
    : QObject(window), radio(radio), host(std::move(host)), window(window) {
    auto* save = new QPushButton("Save settings…", group);
    save->setObjectName("pbSaveSettings");
    save->setToolTip("Write every menu setting the radio has reported to a file");
    auto* restore = new QPushButton("Restore settings…", group);
    restore->setObjectName("pbRestoreSettings");
    restore->setToolTip("Send the settings of a saved file back to the radio");
    form->addRow(save);
    form->addRow(restore);
    connect(save, &QPushButton::clicked, this, &SettingsBackup::onSaveSettingsClicked);
    connect(restore, &QPushButton::clicked, this, &SettingsBackup::onRestoreSettingsClicked);
    // One timer serves every setting of a restore: sendNextSetting starts it after each read, and
    // onSettingReported stops it. If readTimeoutMs passes with no answer, onSettingUnanswered ends
    // the whole restore.
    settingTimer = new QTimer(this);
    settingTimer->setSingleShot(true);
    settingTimer->setInterval(readTimeoutMs);
    connect(settingTimer, &QTimer::timeout, this, &SettingsBackup::onSettingUnanswered);
}

// A cancelled file dialog returns an empty path, and then nothing is written.
void SettingsBackup::onSaveSettingsClicked() {
    const QString path =
        QFileDialog::getSaveFileName(window, "Save Settings", "FT-891 settings.json", fileFilter);
    if (!path.isEmpty())
        saveSettingsTo(path);
}

void SettingsBackup::onRestoreSettingsClicked() {
    const QString path = QFileDialog::getOpenFileName(window, "Restore Settings", QString(), fileFilter);
    if (!path.isEmpty())
        restoreSettingsFrom(path);
}

bool SettingsBackup::saveSettingsTo(const QString& path) {
    // The UTC time in ISO form goes into the file, and a restore shows it back as "saved …".
    const QString savedAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    const Backup::WrittenSettings written =
        Backup::WriteSettingsFile(radio.menu.reported(), savedAt.toStdString());
    // With no reported settings no file is opened at all, so an existing file at the path stays as
    // it was.
    if (written.count == 0) {
        window->statusBar()->showMessage("The radio has reported no menu settings yet: nothing saved.");
        return false;
    }
    QSaveFile file(path);
    // The checks run in order and stop at the first failure. Because QSaveFile only replaces the
    // target on commit, a failed open, write or commit leaves any file already at the path
    // untouched. errorString then names whichever step failed.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(written.json.data(), static_cast<qint64>(written.json.size())) < 0 || !file.commit()) {
        window->statusBar()->showMessage(QString("Could not write %1: %2").arg(path, file.errorString()));
        return false;
    }
    QString message =
        QString("Saved %1 menu settings to %2.").arg(written.count).arg(QFileInfo(path).fileName());
    if (!written.missing.empty())
        message += QString(" Not reported by the radio, left out: %1.").arg(itemList(written.missing));
    if (!written.unknown.empty())
        message += QString(" Values no file could restore, left out: %1.").arg(itemList(written.unknown));
    // Each left-out group gives one entry, "items (reason)", and the entries are joined by "; ".
    QStringList leftOut;
    for (const Backup::LeftOut& group : written.leftOut)
        leftOut << QString("%1 (%2)").arg(itemList(group.items), QString::fromStdString(group.why));
    if (!leftOut.empty())
        message += QString(" Left out: %1.").arg(leftOut.join("; "));
    window->statusBar()->showMessage(message);
    return true;
}

RestoreSettingsDialog* SettingsBackup::restoreSettingsFrom(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    // Every refusal ends the same way: a status message naming the file, a trace line, and nullptr
    // to the caller.
    const auto refuse = [this, &name](const QString& why) -> RestoreSettingsDialog* {
        window->statusBar()->showMessage(QString("%1 not restored: %2. Nothing was sent.").arg(name, why));
        Trace(fmt::format("settings file {:s} refused: {:s}\r\n", name.toStdString(), why.toStdString()));
        return nullptr;
    };
    // Only one restore at a time. An open restore dialog counts as busy, even before anything is
    // sent, and so does a read-back by the window.
    if (host.readingBack() || restoreDialog)
        return refuse("the radio is busy with a read-back or another restore");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(file.errorString());
    // A file larger than any settings file is refused without being read whole.
    const QByteArray bytes = file.read(static_cast<qint64>(Backup::maxSettingsFileBytes) + 1);
    // An empty read.file means the file was refused, and read.problem carries the reason the
    // status bar shows.
    const Backup::ReadSettings read = Backup::ReadSettingsFile(bytes.toStdString());
    if (!read.file)
        return refuse(QString::fromStdString(read.problem));
    const Backup::Reported reported = radio.menu.reported();
    std::vector<Backup::Setting> differing;
    // A setting whose value already matches the radio's report is dropped. For example, if 3 of a
    // file's 40 settings differ, the dialog lists 3 and its text says "3 of its 40 settings
    // differ".
    for (const Backup::Setting& setting : read.file->settings)
        if (Backup::ReportedValue(reported, setting.number) != setting.value)
            differing.push_back(setting);
    if (differing.empty()) {
        window->statusBar()->showMessage(QString("The radio already holds every setting in %1.").arg(name));
        return nullptr;
    }
    const Backup::Firmware& firmware = read.file->firmware;
    QString origin = QString("%1, saved %2").arg(name, QString::fromStdString(read.file->saved));
    // Firmware versions are shown only when the file gives a main version.
    if (!firmware.main.empty())
        origin += QString(" (firmware main %1, DSP %2, display %3)")
                      .arg(QString::fromStdString(firmware.main), QString::fromStdString(firmware.dsp),
                           QString::fromStdString(firmware.display));
    const QString description = QString("%1: %2 of its %3 settings differ from the radio's. Uncheck those to "
                                        "keep; OK sends the others.")
                                    .arg(origin)
                                    .arg(differing.size())
                                    .arg(read.file->settings.size());
    auto* dialog = new RestoreSettingsDialog(window, description, differing, reported);
    // The dialog deletes itself when closed. restoreDialog is a QPointer, so it becomes null then,
    // and the checks in onSettingReported and endSettingsRestore depend on that.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    restoreDialog = dialog;
    connect(dialog, &RestoreSettingsDialog::sendRequested, this, &SettingsBackup::startSettingsRestore);
    // Cancel only sets the flag. A setting already sent still waits for its answer or its timeout,
    // and the next sendNextSetting then ends the restore.
    connect(dialog, &RestoreSettingsDialog::cancelRequested, this,
            [this] { settingsRestoreCancelled = true; });
    dialog->show();
    return dialog;
}

// The counters are reset here so that nothing from an earlier restore counts in this one. Only the
// settings still checked in the dialog are sent.
void SettingsBackup::startSettingsRestore() {
    settingsToSend.clear();
    for (const Backup::Setting& setting : restoreDialog->checkedSettings())
        settingsToSend.push_back({setting.number, setting.value});
    settingsConfirmed = 0;
    settingsRefused.clear();
    settingsRestoreCancelled = false;
    sendNextSetting();
}

// The radio does not answer a set command: the read after it brings the value it now holds.
// With auto-information on, the radio reports a changed item by itself first; either answer
// confirms the setting. An item the menu does not take goes by the command that sets it, and
// that command's answer confirms it.
void SettingsBackup::sendNextSetting() {
    // Both ends meet here: a cancel, or every setting answered. endSettingsRestore tells them
    // apart by comparing settingsConfirmed with the total.
    if (settingsRestoreCancelled || settingsConfirmed == settingsToSend.size()) {
        endSettingsRestore();
        return;
    }
    // settingsConfirmed is both the count of answered settings and the index of the next one to
    // send.
    const SettingToSend& setting = settingsToSend[settingsConfirmed];
    if (!host.send(Backup::SetCommand({setting.number, setting.value}))) {
        endSettingsRestore("the port is closed");
        return;
    }
    // settingAwaited and the timer are set only after the set went out, so a closed port never
    // leaves an item awaited.
    host.read(Backup::ReadCommand(setting.number));
    settingAwaited = setting.number;
    settingTimer->start();
}

void SettingsBackup::onSettingReported(int item, int value) {
    // Zero means nothing is awaited. A report for any other item, such as an unrelated
    // auto-information report, is ignored.
    if (settingAwaited == 0 || item != settingAwaited)
        return;
    settingTimer->stop();
    settingAwaited = 0;
    const SettingToSend& setting = settingsToSend[settingsConfirmed];
    // A different value still counts as an answer: the item is noted as refused and the restore
    // goes on to the next.
    if (value != setting.value) {
        settingsRefused.push_back(item);
        Trace(fmt::format("{:s} holds {:d}, not {:d}\r\n", Backup::ItemText(item), value, setting.value));
    }
    ++settingsConfirmed;
    if (restoreDialog)
        restoreDialog->showProgress(static_cast<int>(settingsConfirmed));
    sendNextSetting();
}

void SettingsBackup::onSettingUnanswered() {
    // An unanswered item ends the whole restore; the settings after it are not sent.
    const int item = settingAwaited;
    settingAwaited = 0;
    endSettingsRestore(
        QString("the radio did not answer for %1").arg(QString::fromStdString(Backup::ItemText(item))));
}

void SettingsBackup::endSettingsRestore(const QString& why) {
    settingTimer->stop();
    const std::size_t total = settingsToSend.size();
    QString message =
        QString("Restored %1 of %2 settings").arg(settingsConfirmed - settingsRefused.size()).arg(total);
    if (!why.isEmpty())
        message += QString("; stopped: %1").arg(why);
    else if (settingsConfirmed < total)
        message += "; cancelled";
    if (!settingsRefused.empty())
        message += QString("; the radio kept its own value for %1").arg(itemList(settingsRefused));
    window->statusBar()->showMessage(message + ".");
    // Accepting closes the dialog, and with WA_DeleteOnClose that deletes it. restoreDialog is
    // cleared here as well, so a new restore can start.
    settingsToSend.clear();
    if (restoreDialog)
        restoreDialog->accept();
    restoreDialog = nullptr;
}
