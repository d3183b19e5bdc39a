// Where spoken words go: Qt's text-to-speech when it is there, or whatever a test puts in its
// place to hear them.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QTimer;
namespace Radio {
class RadioState;
}

using SpeechSink = std::function<void(const QString& words)>;
// Replaces the voice (an empty sink puts the text-to-speech engine back).
void SetSpeechSink(SpeechSink sink);
void Speak(const QString& words);

// The panel's frequency, mode and width said aloud once they have rested after a change (a
// setting, off by default, kept beside state.db), and words said on demand.
class Speech : public QObject {
    Q_OBJECT
public:
    // `panelWords` says what the panel shows; the record's changes of it are followed.
    Speech(const Radio::RadioState& radio, std::function<QString()> panelWords, QObject* window);
    bool speaksChanges() const { return on; }
    // The window's "actionSpeakChanges" follows, and the setting is kept.
    void speakChanges(bool speak);
    void say(const QString& words);

private:
    std::function<QString()> panelWords;
    QTimer* timer = nullptr;
    QString lastSpoken;
    bool on = false;
};
