// A restore of menu settings from a file on its way to the radio (app/pages/backup.cpp).
#pragma once

#include <QPointer>

#include <cstddef>
#include <vector>

class QTimer;
class RestoreSettingsDialog;

struct SettingsRestore {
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
