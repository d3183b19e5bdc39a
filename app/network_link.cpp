// The radio's port on the network (ser2net): its connection, its faults, and the time the
// radio takes to answer, which a remote line stretches by the network's round trip.
#include "app/Corvane.h"
#include "app/timeouts.h"
#include "app/trace.h"

#include <QLabel>
#include <QStatusBar>
#include <QTimer>

#include <fmt/format.h>

void Corvane::onLinkConnected() {
    Trace(fmt::format("connected to {:s}\r\n", portPath.toStdString()));
    linkFaultSaid.clear();
    if (const Rfc2217::Session* telnet = serialPort->session())
        Trace(fmt::format("{:s}: RFC 2217 {:s}\r\n", portPath.toStdString(),
                          telnet->agreement() == Rfc2217::Agreement::Accepted ? "taken" : "not taken"));
    showRoundTrip();
    if (lineState.lineLost)
        linkReopened();
    else
        showStartStatus();
}

// A port that does not connect is said (once for each new reason) and tried again by itself,
// as a serial port is reopened when its device returns; Port Settings chooses another one.
void Corvane::onLinkFailed(const QString& reason) {
    if (serialPort->isOpen()) {
        loseLine(reason);
        return;
    }
    if (!lineState.lineLost) {
        // The first connection, at start or to a newly chosen port: waited for as a lost line.
        lineState.lineLost = true;
        lineState.notSentSaid = false;
        closeLostPort();
    }
    if (reason == linkFaultSaid)
        return;
    linkFaultSaid = reason;
    Trace(fmt::format("no connection: {:s}\r\n", reason.toStdString()));
    statusBar()->showMessage("Waiting for the radio: " + reason + "; trying again");
}

void Corvane::linkReopened() {
    lineState.reopenTimer->stop();
    lineState.lineLost = false;
    lineState.notSentSaid = false;
    lineState.lineCheck = LineCheck::Power;
    Trace(fmt::format("reopened {:s}\r\n", portPath.toStdString()));
    // After a device that was not the radio the status bar keeps saying so until the radio
    // answers.
    if (lineState.refusalSaid.isEmpty()) {
        showStartStatus();
    } else {
        lineState.refusalSaid.clear();
        queryPowerStatus();
    }
}

bool Corvane::lineStalled() {
    if (!serialPort || !serialPort->isNetwork() || !serialPort->isOpen())
        return false;
    loseLine(QString("the radio's network port at %1 does not answer (nothing came for %2 s)")
                 .arg(serialPort->place())
                 .arg(lineState.radioSilentAfterMs / 1000.0));
    return true;
}

void Corvane::noteAnswerTime(qint64 ms) {
    // A serial line's answers come within milliseconds: its times stay as they are.
    if (ms < 0 || !serialPort || !serialPort->isNetwork())
        return;
    answerTimes.note(ms);
    if (!lineState.radioSilent && meterState.meterPollTimer->interval() != answerTimes.meterPollInterval())
        meterState.meterPollTimer->setInterval(answerTimes.meterPollInterval());
    showRoundTrip();
}

void Corvane::noteMeterAnswerTime() {
    if (meterState.meterReadSentAt >= 0)
        noteAnswerTime(meterState.meterClock.elapsed() - meterState.meterReadSentAt);
}

// The round trip to a radio on the network, in the status bar's right corner.
void Corvane::showRoundTrip() {
    if (!serialPort || !serialPort->isNetwork()) {
        if (roundTrip)
            roundTrip->hide();
        return;
    }
    if (!roundTrip) {
        roundTrip = new QLabel(this);
        roundTrip->setObjectName("roundTrip");
        statusBar()->addPermanentWidget(roundTrip);
    }
    const QString text =
        answerTimes.empty()
            ? QString("Radio at %1").arg(serialPort->place())
            : QString("Radio at %1: %2 ms round trip").arg(serialPort->place()).arg(answerTimes.medianMs());
    if (roundTrip->text() != text)
        roundTrip->setText(text);
    roundTrip->show();
}
