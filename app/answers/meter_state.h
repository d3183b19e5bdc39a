// The meter's bar and its poll (app/answers/meters.cpp).
#pragma once

#include <QElapsedTimer>
#include <QRectF>

class QBrush;
class QPen;
class QTimer;

struct MeterState {
    QPen* meterBarPen = nullptr;
    QBrush* meterBarBrush = nullptr;
    QBrush* meterBackgroundBrush = nullptr;
    QRectF meterBarRect;
    int meterType = 0;
    float lastBusyLevel = 0.0f;
    // The radio sends no meter readings by itself: they are asked for while it receives or
    // transmits, one read at a time. Tests that count every byte switch the poll off.
    QTimer* meterPollTimer = nullptr;
    QElapsedTimer meterClock;
    qint64 meterReadSentAt = -1; // no meter read waiting for its answer
    bool meterPolling = true;
    // While transmitting with programs connected, every other read is one of the transmit
    // meters they read (SWR, ALC, power) in turn; the panel's bar shows only its own meter.
    bool programMeterNext = false;
    int programMeterTurn = 0;
};
