#pragma once

// Saving the radio's menu settings to a file and restoring them: the buttons on the Misc page,
// the check of a file before anything is sent, and the restore that sends one setting at a
// time, each once the radio has reported the one before. What it saves comes from the radio's
// record; it reaches the radio through the window (Host).

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class QFormLayout;
class QMainWindow;
class QTimer;
class QWidget;
class RestoreSettingsDialog;
namespace Radio {
class RadioState;
}

class SettingsBackup : public QObject {
    Q_OBJECT
public:
    struct Host {
        // A set for the radio; false when it cannot go out (the port closed).
        std::function<bool(const std::string& command)> send;
        // A read for the radio.
        std::function<void(const std::string& command)> read;
        // The window reads the radio back: a restore now would cross it.
        std::function<bool()> readingBack;
    };

    // The buttons go in `group`, a row each of `form`.
    SettingsBackup(const Radio::RadioState& radio, Host host, QMainWindow* window, QWidget* group,
                   QFormLayout* form);

    // The buttons ask for a file and call these with its path.
    bool saveSettingsTo(const QString& path);
    // The table of the file's settings that differ from the radio's, or nullptr (with a
    // status bar message) when the file is refused or nothing differs. Nothing is sent yet.
    RestoreSettingsDialog* restoreSettingsFrom(const QString& path);
    // A menu item's value as the radio reported it (an EX answer, or another command's that
    // reports the item): the confirmation a restore of that item waits for.
    void onSettingReported(int item, int value);

private:
    void onSaveSettingsClicked();
    void onRestoreSettingsClicked();
    void startSettingsRestore();
    // One setting at a time: the next goes out once the radio has reported the one before.
    void sendNextSetting();
    void onSettingUnanswered();
    void endSettingsRestore(const QString& why = {});

    const Radio::RadioState& radio;
    Host host;
    QMainWindow* window;
    // A restore on its way to the radio.
    QPointer<RestoreSettingsDialog> restoreDialog;
    struct SettingToSend {
        int number;
        int value;
    };
    std::vector<SettingToSend> settingsToSend;
    std::size_t settingsConfirmed = 0;
    int settingAwaited = 0; // the item whose answer is waited for; 0: none
    std::vector<int> settingsRefused;
    bool settingsRestoreCancelled = false;
    QTimer* settingTimer = nullptr;
};
