// Where spoken words go: Qt's text-to-speech when it is there, or whatever a test puts in its
// place to hear them.
#pragma once

#include <QString>

#include <functional>

using SpeechSink = std::function<void(const QString& words)>;
// Replaces the voice (an empty sink puts the text-to-speech engine back).
void SetSpeechSink(SpeechSink sink);
void Speak(const QString& words);
