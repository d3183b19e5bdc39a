// Speech on demand and on change: the frequency, mode and width said aloud when they change
// (a setting, off by default) and on a key, with or without a screen reader.
#include "app/panel/speech.h"
#include "app/Corvane.h"
#include "app/panel/frequency_text.h"
#include "radio/radio_state.h"
#include "storage/tables.h"

#include <QAction>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>

#ifdef CORVANE_HAVE_SPEECH
#include <QTextToSpeech>
#endif

namespace {

// Tuning is a burst of reports: what the panel shows is said once it has rested this long.
constexpr int speechRestMs = 600;

SpeechSink& sink() {
    static SpeechSink words;
    return words;
}

// The panel's own settings sit beside state.db.
QSettings settings() {
    return QSettings(Storage::DatabaseFolder() + "panel.ini", QSettings::IniFormat);
}

} // namespace

void SetSpeechSink(SpeechSink words) {
    sink() = std::move(words);
}

void Speak(const QString& words) {
    if (sink()) {
        sink()(words);
        return;
    }
#ifdef CORVANE_HAVE_SPEECH
    static QTextToSpeech* voice = new QTextToSpeech;
    voice->stop();
    voice->say(words);
#endif
}

QString Corvane::frequencyModeWidth() const {
    QString text = vfoAFrequency ? FrequencyDisplay(static_cast<int>(vfoAFrequency)) + " MHz"
                                 : QString("frequency not known");
    if (!ui.cbMode->currentText().isEmpty())
        text += ", " + ui.cbMode->currentText();
    if (!ui.cbWidth->currentText().isEmpty())
        text += ", width " + ui.cbWidth->currentText();
    return text;
}

void Corvane::announce(const QString& text, bool aloud) {
    statusBar()->showMessage(text, 10000);
    if (aloud)
        speech->say(text);
}

Speech::Speech(const Radio::RadioState& radio, std::function<QString()> panelWords, QObject* window)
    : QObject(window), panelWords(std::move(panelWords)), timer(new QTimer(this)) {
    timer->setSingleShot(true);
    timer->setInterval(speechRestMs);
    connect(timer, &QTimer::timeout, this, [this] {
        const QString now = this->panelWords();
        if (on && now != lastSpoken)
            say(now);
    });
    connect(&radio, &Radio::RadioState::changed, this, [this](Radio::Field field) {
        if (on && (field == Radio::Field::FrequencyA || field == Radio::Field::Mode ||
                   field == Radio::Field::Width))
            timer->start();
    });
    speakChanges(settings().value("speech/onChange", false).toBool());
}

void Speech::say(const QString& words) {
    lastSpoken = words;
    Speak(words);
}

void Speech::speakChanges(bool speak) {
    on = speak;
    if (auto* action = parent()->findChild<QAction*>("actionSpeakChanges")) {
        const QSignalBlocker quiet(action);
        action->setChecked(on);
    }
    settings().setValue("speech/onChange", on);
    lastSpoken = on ? panelWords() : QString();
}
