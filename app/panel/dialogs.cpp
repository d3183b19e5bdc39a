// The General page's contour, notch and memory editor buttons, and what the operator changes
// in their dialogs.
#include "app/Corvane.h"
#include "app/panel/look.h"
#include "app/panel/open_dialog.h"
#include "dialogs/ContourUI.h"
#include "dialogs/ManualNotchUI.h"
#include "dialogs/MemoryChannelEditorUI.h"

#include <QSerialPort>
#include <QTimer>

namespace CAT = Yaesu::Commands::FT891;

namespace {
// Menu items of the contour filter and the IF notch.
constexpr int contourLevelItem = 1202;
constexpr int contourWidthItem = 1203;
constexpr int notchWidthItem = 1204;
// The radio does not answer an empty channel's read at all on some firmware; give it this long.
constexpr int memoryChannelTimeoutMs = 2000;
} // namespace

// Switching on puts the stored frequency, width and level back (they go out first, with the
// stored switch), or asks the radio for its own when nothing is stored; the switch itself last.
void Corvane::on_btnContour_clicked() {
    if (ShowsColour(ui.btnContour, OnColour())) {
        paintButton(ui.btnContour, defaultButtonColour);
        sendIfOpen(CAT::SetCO({0, 0}));
        return;
    }
    paintButton(ui.btnContour, OnColour());
    if (!serialPort || !serialPort->isOpen())
        return;
    std::vector<std::string> commands = {CAT::SetCO({0, 1})};
    if (!LoadContourSettings())
        commands.insert(commands.end(), {CAT::ReadCO(0), CAT::ReadCO(1), CAT::ReadMenu(contourLevelItem),
                                         CAT::ReadMenu(contourWidthItem)});
    for (const std::string& command : commands)
        sendIfOpen(command);
}

void Corvane::on_btnNotch_clicked() {
    if (ShowsColour(ui.btnNotch, OnColour())) {
        paintButton(ui.btnNotch, defaultButtonColour);
        for (const std::string& command : {CAT::SetBP({0, 0}), CAT::ReadBP(0)})
            sendIfOpen(command, false);
        return;
    }
    paintButton(ui.btnNotch, OnColour());
    for (const std::string& command :
         {CAT::SetBP({0, 1}), CAT::ReadBP(0), CAT::ReadBP(1), CAT::ReadMenu(notchWidthItem)})
        sendIfOpen(command, false);
}

// Opens the editor (one at most) and reads channels 1-99 into it, one channel at a time. The
// scan starts only when its first read went out, so a closed port never leaves it running.
void Corvane::on_btnMemEdit_clicked() {
    if (memoryScanActive)
        return;
    if (!memoryEditor) {
        memoryEditor = new MemoryChannelEditorUI(this);
        memoryEditor->setAttribute(Qt::WA_DeleteOnClose);
        // OK's rows go out before the editor is let go (accepted comes before finished).
        connect(memoryEditor, &QDialog::accepted, this, &Corvane::writeMemoryChannels);
        connect(memoryEditor, &QDialog::finished, this, [this] {
            stopMemoryScan();
            memoryEditor = nullptr;
        });
    }
    // A new scan starts from an empty table: no channel is written twice. The record's channels
    // are read again too: a channel emptied at the radio answers nothing.
    memoryEditor->clearChannels();
    radio.forget(&Radio::RadioState::memoryChannels, Radio::Field::MemoryChannel);
    memoryEditor->setModal(true);
    memoryEditor->show();
    if (!memoryScanTimer) {
        memoryScanTimer = new QTimer(this);
        memoryScanTimer->setSingleShot(true);
        memoryScanTimer->setInterval(memoryChannelTimeoutMs);
        connect(memoryScanTimer, &QTimer::timeout, this, &Corvane::onMemoryChannelUnanswered);
    }
    stopMemoryScan();
    memoryScanActive = readMemoryChannel(memoryScanChannel);
}

void Corvane::writeMemoryChannels() {
    if (!memoryEditor)
        return;
    // The rows are the operator's (imported ones too) and go out as they stand; what the radio
    // then holds is known again only when it reports it.
    for (const CAT::ChannelRecord& channel : memoryEditor->confirmedChannels()) {
        if (sendIfOpen(CAT::SetMT(channel)))
            radio.forget(&Radio::RadioState::memoryChannels, Radio::Field::MemoryChannel, channel.channel);
    }
}

void Corvane::on_ContourFrequency_valueChanged(int hz) {
    if (sendIfOpen(CAT::SetCO({1, hz})))
        contourFrequency = hz;
}

void Corvane::on_ContourLevel_valueChanged(int level) {
    if (sendIfOpen(CAT::SetMenu(contourLevelItem, level)))
        contourLevel = level;
}

void Corvane::on_ContourWidth_valueChanged(int width) {
    if (sendIfOpen(CAT::SetMenu(contourWidthItem, width)))
        contourWidth = width;
}

void Corvane::on_hsNotchLevelValueChanged(int value) {
    if (sendIfOpen(CAT::SetBP({1, value})))
        notchPosition = value;
}

void Corvane::on_cbIFNotchActivated(int index) {
    if (!sendIfOpen(CAT::SetMenu(notchWidthItem, index)))
        return;
    notchMenuValue = index;
    if (IsOpen(manualNotchDialog))
        manualNotchDialog->ShowNotchWidth(index);
}

// Opened by the radio's report that the contour is on, filled with what the window knows
// (nothing is sent while it is filled); its settings are stored when it closes. Each dialog is
// built the first time it opens and hidden when it closes: a radio that switches the contour
// or the notch on and off builds nothing each time.
void Corvane::openContourDialog() {
    if (!contourDialog) {
        contourDialog = new ContourUI(this);
        connect(contourDialog, &ContourUI::on_ContourFrequency_valueChanged, this,
                &Corvane::on_ContourFrequency_valueChanged);
        connect(contourDialog, &ContourUI::on_ContourLevel_valueChanged, this,
                &Corvane::on_ContourLevel_valueChanged);
        connect(contourDialog, &ContourUI::on_ContourWidth_valueChanged, this,
                &Corvane::on_ContourWidth_valueChanged);
        connect(contourDialog, &QDialog::finished, this, [this] { SaveContourSettings(); });
    }
    // The read-back asks for the frequency next in any case.
    if (!readBackInProgress)
        write(CAT::ReadCO(1), false);
    if (contourFrequency > 0)
        contourDialog->ShowContourFrequency(contourFrequency);
    contourDialog->ShowContourLevel(contourLevel);
    if (contourWidth > 0)
        contourDialog->ShowContourWidth(contourWidth);
    contourDialog->show();
}

void Corvane::openNotchDialog() {
    if (!manualNotchDialog) {
        manualNotchDialog = new ManualNotchUI(this);
        connect(manualNotchDialog, &ManualNotchUI::on_level_changed, this,
                &Corvane::on_hsNotchLevelValueChanged);
        connect(manualNotchDialog, &ManualNotchUI::widthChosen, this, &Corvane::on_cbIFNotchActivated);
    }
    if (notchPosition > 0)
        manualNotchDialog->ShowNotchFrequency(notchPosition);
    manualNotchDialog->ShowNotchWidth(notchMenuValue);
    // During the read-back the chain keeps count of every read on the line.
    if (readBackInProgress)
        writeChainRead(CAT::ReadBP(1), false);
    else
        write(CAT::ReadBP(1));
    manualNotchDialog->show();
}

void Corvane::closeDialogs() {
    stopMemoryScan();
    const std::initializer_list<QDialog*> open = {contourDialog.data(), manualNotchDialog.data(),
                                                  memoryEditor.data()};
    if (IsOpen(contourDialog))
        contourDialog->done(QDialog::Rejected);
    for (QDialog* dialog : open) {
        if (!dialog)
            continue;
        dialog->disconnect(this);
        delete dialog;
    }
}
