/*
 * Edits the radio's memory channels in a table with one model row per channel (row = channel − 1)
 * and an editing widget placed in each cell. AddChannelRow fills a row from a record and stores a
 * text snapshot of its cells in asRead. touched() compares the cells with that snapshot, so
 * confirm() can build records with rowRecord() for changed rows only, store them in confirmed and
 * accept. CSV export and import pass the same rows through the Backup functions. Cancel empties
 * every container. Channels noted in unanswered are skipped when the operator adds a row.
 */
#include "dialogs/MemoryChannelEditorUI.h"

#include "backup/channels_csv.h"
#include "cat/modes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardItemModel>

#include <algorithm>

#include <fmt/format.h>

namespace CAT = Yaesu::Commands::FT891;

namespace {

// Must stay in the same order as headers: the value is the model column both for the items and for
// the cell widgets.
enum Column { Channel, Frequency, Mode, Operation, ClarifierOn, ClarifierValue, Ctcss, TagOn, TagName };
using Backup::channelCount;
using Backup::highestFrequency;
using Backup::lowestFrequency;

// resetModel takes the column count from this list, so an entry added here needs a matching Column
// value.
const QStringList headers = {"Channel",         "Frequency",  "Mode", "Operation", "Clarifier Enabled",
                             "Clarifier Value", "CTCSS Type", "Tag",  "Tag Name"};
// The radio's own mode codes, one list item each, the code in the item's data.
QComboBox* modeBox(int code) {
    // Items carry the radio's code as data, so rowRecord reads the code with currentData() rather
    // than relying on list order.
    auto* box = new QComboBox;
    for (const CAT::Mode& mode : CAT::modes)
        box->addItem(QString::fromUtf8(mode.editor.data(), static_cast<int>(mode.editor.size())), mode.code);
    // A code that is not in the list gives findData −1 and leaves the box empty, which rowRecord
    // then reports as "no mode chosen".
    box->setCurrentIndex(box->findData(code));
    return box;
}

QStringList listOf(const std::vector<std::string>& names) {
    QStringList list;
    for (const std::string& name : names)
        list << QString::fromStdString(name);
    return list;
}

// "7.074.000" (MHz, kHz and Hz groups) or the hertz as digits; anything else is no frequency.
std::optional<int> typedFrequency(const QString& text) {
    // Example: "7.074.000" matches, and with the dots removed it becomes 7074000. The plain form
    // allows at most 8 digits, which always fits an int. The range check happens later, in
    // rowRecord.
    static const QRegularExpression grouped(R"(^\d{1,2}\.\d{3}\.\d{3}$)");
    static const QRegularExpression plain(R"(^\d{1,8}$)");
    const QString trimmed = text.trimmed();
    if (!grouped.match(trimmed).hasMatch() && !plain.match(trimmed).hasMatch())
        return std::nullopt;
    // trimmed is const, so the dots are removed from a copy.
    return QString(trimmed).remove('.').toInt();
}

// A tag goes into the command as it stands: a ";" would end the command early and the rest
// would reach the radio as a command of its own.
bool validTag(const QString& tag) {
    // Non-ASCII characters become several UTF-8 bytes here, and Backup::ValidTag judges those
    // bytes.
    const QByteArray bytes = tag.toUtf8();
    return Backup::ValidTag(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// Example: 14074000 gives "14.074.000" and 30000 gives "0.030.000". Both match the grouped pattern
// in typedFrequency, so an unedited cell reads back as the same number.
QString frequencyText(int hertz) {
    return QString::fromStdString(
        fmt::format("{:d}.{:03}.{:03}", hertz / 1000000, (hertz / 1000) % 1000, hertz % 1000));
}

QComboBox* comboOf(const QStringList& items, int index) {
    auto* box = new QComboBox;
    box->addItems(items);
    // An index outside the list leaves the box empty (−1). rowRecord turns that into 0.
    box->setCurrentIndex(index >= 0 && index < items.size() ? index : -1);
    return box;
}

} // namespace

MemoryChannelEditorUI::MemoryChannelEditorUI(QWidget* parent)
    : QDialog(parent), model(new QStandardItemModel(this)) {
    ui.setupUi(this);
    // The model gets all its rows and headers before the view is attached.
    resetModel();
    ui.tableView->setModel(model);
    // The table's key presses go through eventFilter for F2, Space and Insert.
    ui.tableView->installEventFilter(this);
    // Tab leaves the table; the arrow keys move in it, F2 or Space edit a cell, Insert adds a
    // row and Enter is OK.
    ui.tableView->setTabKeyNavigation(false);
    ui.tableView->setAccessibleName("Memory channels");
    ui.tableView->setAccessibleDescription(
        "Arrow keys move, F2 or Space edits a cell (Escape returns), Insert adds a channel, Enter is OK");
    ui.btnAddRow_2->setAccessibleName("Add a channel");
    ui.btnAddRow_2->setToolTip("Add a channel (Insert)");
    // Makes Enter anywhere in the dialog press OK.
    ui.buttonBox_2->button(QDialogButtonBox::Ok)->setDefault(true);
    // Every column at least as wide as its header's text ("Clarifier Enabled").
    const auto fitHeaders = [this] {
        QHeaderView* header = ui.tableView->horizontalHeader();
        for (int column = 0; column < model->columnCount(); ++column)
            header->resizeSection(column,
                                  std::max(header->sectionSize(column), header->sectionSizeHint(column)));
    };
    fitHeaders();
    connect(model, &QStandardItemModel::modelReset, this, fitHeaders);
    connect(ui.btnAddRow_2, &QPushButton::clicked, this, &MemoryChannelEditorUI::addRow);
    connect(ui.buttonBox_2, &QDialogButtonBox::clicked, this, &MemoryChannelEditorUI::onButtonClicked);
    addFileButtons();
}

void MemoryChannelEditorUI::addFileButtons() {
    auto* row = new QHBoxLayout;
    auto* exportButton = new QPushButton("Export CSV…", this);
    exportButton->setObjectName("btnExportCsv");
    auto* importButton = new QPushButton("Import CSV…", this);
    importButton->setObjectName("btnImportCsv");
    row->addWidget(exportButton);
    row->addWidget(importButton);
    row->addStretch();
    // The new button row goes directly above the message label.
    ui.verticalLayout->insertLayout(ui.verticalLayout->indexOf(ui.lblMessage), row);
    const QString filter = "Memory channels (*.csv);;All files (*)";
    connect(exportButton, &QPushButton::clicked, this, [this, filter] {
        const QString path =
            QFileDialog::getSaveFileName(this, "Export Memory Channels", "FT-891 channels.csv", filter);
        if (!path.isEmpty())
            exportCsv(path);
    });
    connect(importButton, &QPushButton::clicked, this, [this, filter] {
        const QString path = QFileDialog::getOpenFileName(this, "Import Memory Channels", QString(), filter);
        if (!path.isEmpty())
            importCsv(path);
    });
}

// Every stored row is checked, touched or not. The first bad row stops the export, and the rows
// already checked are marked. A row that rowRecord drops without a problem (left at 0 Hz) is
// simply left out.
bool MemoryChannelEditorUI::exportCsv(const QString& path) {
    std::vector<CAT::ChannelRecord> rows;
    for (const CAT::ChannelRecord& record : channels) {
        QString problem;
        const std::optional<CAT::ChannelRecord> row = rowRecord(record, problem);
        markRow(record.channel - 1, problem);
        if (!problem.isEmpty()) {
            ui.lblMessage->setText(
                QString("Nothing exported; channel %1: %2").arg(record.channel).arg(problem));
            return false;
        }
        if (row)
            rows.push_back(*row);
    }
    // channels holds the rows in the order they were added or answered, so the file is sorted by
    // channel number.
    std::sort(rows.begin(), rows.end(),
              [](const CAT::ChannelRecord& a, const CAT::ChannelRecord& b) { return a.channel < b.channel; });
    const std::string csv = Backup::WriteChannelsCsv(rows);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(csv.data(), static_cast<qint64>(csv.size())) < 0 ||
        !file.commit()) {
        ui.lblMessage->setText(QString("Could not write %1: %2").arg(path, file.errorString()));
        return false;
    }
    ui.lblMessage->setText(QString("Exported %1 channels to %2.").arg(rows.size()).arg(path));
    return true;
}

bool MemoryChannelEditorUI::importCsv(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ui.lblMessage->setText(QString("Nothing imported; %1: %2").arg(path, file.errorString()));
        return false;
    }
    // Reads one byte past the limit, so a file over the limit comes through longer than
    // maxChannelsFileBytes instead of looking like one that fits exactly.
    const QByteArray bytes = file.read(static_cast<qint64>(Backup::maxChannelsFileBytes) + 1);
    const Backup::ReadChannels read =
        Backup::ReadChannelsCsv(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    // A problem anywhere rejects the whole file, so no row is added.
    if (!read.problem.empty()) {
        ui.lblMessage->setText(QString("Nothing imported; %1").arg(QString::fromStdString(read.problem)));
        return false;
    }
    // A channel already in the table gets its record and widgets replaced by the file's row.
    for (const CAT::ChannelRecord& record : read.channels) {
        AddChannelRow(record);
        // The file's rows are the operator's: OK writes them even where they match the radio.
        asRead.erase(record.channel);
        // Clears any red mark left by an earlier export or confirm.
        markRow(record.channel - 1, QString());
    }
    ui.lblMessage->setText(
        QString("Imported %1 channels; OK writes them to the radio.").arg(read.channels.size()));
    return true;
}

// The row count is fixed at channelCount, so every channel always has its row at channel − 1.
void MemoryChannelEditorUI::resetModel() {
    model->clear();
    model->setRowCount(channelCount);
    model->setColumnCount(static_cast<int>(headers.size()));
    model->setHorizontalHeaderLabels(headers);
}

// Returns null when the cell holds no widget or holds a different kind. Callers use it on rows
// that AddChannelRow filled, where every column has its widget.
template <class Widget> Widget* MemoryChannelEditorUI::cell(int row, int column) const {
    return qobject_cast<Widget*>(ui.tableView->indexWidget(model->index(row, column)));
}

// A cell is reached from the table (F2 or Space), not by Tab, which would walk all 891 of them.
void MemoryChannelEditorUI::placeCell(int row, int column, QWidget* widget) {
    // Sends Escape, F2, Tab and Backtab inside the cell to eventFilter. ClickFocus still lets the
    // mouse reach the widget.
    widget->installEventFilter(this);
    widget->setFocusPolicy(Qt::ClickFocus);
    widget->setAccessibleName(QString("Channel %1 %2").arg(row + 1).arg(headers.at(column)));
    ui.tableView->setIndexWidget(model->index(row, column), widget);
}

void MemoryChannelEditorUI::AddChannelRow(const CAT::ChannelRecord& record) {
    // Channels outside 1..channelCount are ignored without a message.
    if (record.channel < 1 || record.channel > channelCount)
        return;
    const auto known = std::find_if(channels.begin(), channels.end(),
                                    [&](const CAT::ChannelRecord& r) { return r.channel == record.channel; });
    // A second record for the same channel replaces the first, so channels holds at most one
    // record per channel.
    if (known != channels.end())
        *known = record;
    else
        channels.push_back(record);
    // A channel that answers after all is no longer skipped by addRow.
    unanswered.erase(record.channel);
    const int row = record.channel - 1;
    // This item also carries markRow's red background and its tooltip.
    model->setItem(row, Channel, new QStandardItem(QString::number(record.channel)));
    // Under the combo box, the item keeps the numeric mode code.
    model->setItem(row, Mode, new QStandardItem(QString::number(record.mode)));
    auto* frequency = new QLineEdit(frequencyText(record.frequency));
    placeCell(row, Frequency, frequency);
    placeCell(row, Mode, modeBox(record.mode));
    placeCell(row, Operation, comboOf(listOf(Backup::ShiftNames()), record.operation));
    auto* clarifierOn = new QCheckBox;
    auto* clarifier = new QLineEdit(QString::number(record.clarifierValue));
    clarifier->setValidator(new QIntValidator(-9999, 9999, clarifier));
    // Connected before setChecked: checking the box emits the signal and enables the field. The
    // explicit setEnabled below covers the unchecked case, where no signal fires.
    connect(clarifierOn, &QCheckBox::stateChanged, clarifier,
            [clarifier](int s) { clarifier->setEnabled(s != 0); });
    clarifierOn->setChecked(record.clarifierEnabled == 1);
    clarifier->setEnabled(record.clarifierEnabled == 1);
    placeCell(row, ClarifierOn, clarifierOn);
    placeCell(row, ClarifierValue, clarifier);
    placeCell(row, Ctcss, comboOf(listOf(Backup::ToneNames()), record.ctcssType));
    auto* tagOn = new QCheckBox;
    // The radio fills the tag field with blanks; they go back when the command is built.
    auto* tag =
        new QLineEdit(record.tagEnabled == 1 ? QString::fromStdString(record.tagName).trimmed() : QString());
    connect(tagOn, &QCheckBox::stateChanged, tag, [tag](int s) { tag->setEnabled(s != 0); });
    tagOn->setChecked(record.tagEnabled == 1);
    tag->setEnabled(record.tagEnabled == 1);
    placeCell(row, TagOn, tagOn);
    placeCell(row, TagName, tag);
    // Taken after every cell is set, so an untouched row compares equal to this snapshot.
    asRead[record.channel] = cellsText(row);
    frequency->setFocus();
}

// Everything the operator can change in a row, to tell a row left as it was read.
QString MemoryChannelEditorUI::cellsText(int row) const {
    const auto checked = [this, row](int column) {
        return cell<QCheckBox>(row, column)->isChecked() ? "1" : "0";
    };
    const auto index = [this, row](int column) {
        return QString::number(cell<QComboBox>(row, column)->currentIndex());
    };
    // The values are joined with newlines, one per editable column. Two rows compare equal only
    // when every field matches.
    return QStringList{cell<QLineEdit>(row, Frequency)->text(),
                       index(Mode),
                       index(Operation),
                       checked(ClarifierOn),
                       cell<QLineEdit>(row, ClarifierValue)->text(),
                       index(Ctcss),
                       checked(TagOn),
                       cell<QLineEdit>(row, TagName)->text()}
        .join('\n');
}

// A channel without a snapshot (added by addRow or imported) always counts as touched.
bool MemoryChannelEditorUI::touched(int channel) const {
    const auto read = asRead.find(channel);
    return read == asRead.end() || read->second != cellsText(channel - 1);
}

void MemoryChannelEditorUI::noteUnanswered(int channel) {
    unanswered.insert(channel);
    ui.lblMessage->setText(QString("Channel %1 did not answer; new rows leave it alone.").arg(channel));
}

void MemoryChannelEditorUI::addRow() {
    // Picks the lowest channel that is neither shown nor noted as unanswered.
    for (int channel = 1; channel <= channelCount; ++channel) {
        if (unanswered.count(channel) == 0 &&
            std::none_of(channels.begin(), channels.end(),
                         [channel](const CAT::ChannelRecord& r) { return r.channel == channel; })) {
            CAT::ChannelRecord record;
            record.channel = channel;
            AddChannelRow(record);
            // With its snapshot removed, the new row counts as touched. If it stays at 0 Hz,
            // rowRecord drops it without a problem, so confirm writes nothing for it.
            asRead.erase(channel);
            ui.tableView->scrollTo(model->index(channel - 1, Channel));
            return;
        }
    }
    // Reached only when every channel is either shown or unanswered.
    ui.lblMessage->setText("All 99 memory channels are in use.");
}

void MemoryChannelEditorUI::clearChannels() {
    channels.clear();
    // After Cancel, confirmed is empty, so nothing from an earlier edit is left to write.
    confirmed.clear();
    asRead.clear();
    unanswered.clear();
    resetModel();
    ui.lblMessage->clear();
}

// Shared by the table and every cell widget. Insert adds a row wherever the focus is.
bool MemoryChannelEditorUI::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* press = static_cast<QKeyEvent*>(event);
    const int key = press->key();
    if (key == Qt::Key_Insert) {
        addRow();
        return true;
    }
    if (watched == ui.tableView) {
        QWidget* cellWidget = ui.tableView->indexWidget(ui.tableView->currentIndex());
        // F2 or Space moves the focus into the widget of the current cell. Other keys, such as the
        // arrows, keep their table handling.
        if ((key == Qt::Key_F2 || key == Qt::Key_Space) && cellWidget) {
            cellWidget->setFocus(Qt::OtherFocusReason);
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    // In a cell: Escape or F2 goes back to the table at that cell, Tab on past the table.
    auto* cellWidget = qobject_cast<QWidget*>(watched);
    if (!cellWidget)
        return QDialog::eventFilter(watched, event);
    if (key == Qt::Key_Escape || key == Qt::Key_F2) {
        // Index widgets sit in the table's viewport, so the centre of the widget's geometry is a
        // viewport point that indexAt maps back to the widget's own cell.
        ui.tableView->setCurrentIndex(ui.tableView->indexAt(cellWidget->geometry().center()));
        ui.tableView->setFocus(Qt::OtherFocusReason);
        return true;
    }
    // Tab leaves the table entirely instead of walking the remaining cells.
    if (key == Qt::Key_Tab) {
        ui.btnAddRow_2->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (key == Qt::Key_Backtab) {
        ui.tableView->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void MemoryChannelEditorUI::onButtonClicked(QAbstractButton* button) {
    switch (ui.buttonBox_2->standardButton(button)) {
    case QDialogButtonBox::Ok:
        confirm();
        break;
    case QDialogButtonBox::Cancel:
        clearChannels();
        break;
    // Any other button is ignored.
    default:
        break;
    }
}

// Only the rows the operator changed are written, and nothing unless every one of them is
// valid: a row left as the radio reported it never goes back, so neither a scan gone wrong
// nor a field the editor cannot show changes the radio.
void MemoryChannelEditorUI::confirm() {
    std::vector<CAT::ChannelRecord> rows;
    QStringList problems;
    // Every row is checked, so the message lists all bad rows at once; export, by contrast, stops
    // at the first.
    for (const CAT::ChannelRecord& record : channels) {
        if (!touched(record.channel)) {
            // Clears a mark left by an earlier attempt on a row that is now unchanged.
            markRow(record.channel - 1, QString());
            continue;
        }
        QString problem;
        const std::optional<CAT::ChannelRecord> row = rowRecord(record, problem);
        markRow(record.channel - 1, problem);
        if (!problem.isEmpty())
            problems << QString("channel %1: %2").arg(record.channel).arg(problem);
        else if (row)
            rows.push_back(*row);
    }
    if (!problems.isEmpty()) {
        ui.lblMessage->setText("Nothing written; " + problems.join("; "));
        return;
    }
    // confirmed is set only when no row has a problem, just before accept.
    confirmed = rows;
    accept();
}

std::optional<CAT::ChannelRecord> MemoryChannelEditorUI::rowRecord(const CAT::ChannelRecord& record,
                                                                   QString& problem) const {
    const int row = record.channel - 1;
    // Starts from the stored record, so any field without a cell keeps the value that was read or
    // imported.
    CAT::ChannelRecord out = record;
    if (const auto* edit = cell<QLineEdit>(row, Frequency)) {
        const std::optional<int> hertz = typedFrequency(edit->text());
        if (!hertz) {
            problem = QString("\"%1\" is not a frequency").arg(edit->text());
            return std::nullopt;
        }
        // Example: a cell reading "7.074.000" gives 7074000 Hz, which the range check below
        // accepts.
        out.frequency = *hertz;
    }
    // A row left at 0 is a row the operator added and did not fill.
    if (out.frequency == 0)
        return std::nullopt;
    if (out.frequency < lowestFrequency || out.frequency > highestFrequency) {
        problem = "the frequency lies outside 30 kHz to 56 MHz";
        return std::nullopt;
    }
    const QComboBox* mode = cell<QComboBox>(row, Mode);
    if (mode->currentIndex() < 0) {
        problem = "no mode chosen";
        return std::nullopt;
    }
    // The mode's code comes from the item data, not from its position in the list.
    out.mode = mode->currentData().toInt();
    out.operation = cell<QComboBox>(row, Operation)->currentIndex();
    out.clarifierEnabled = cell<QCheckBox>(row, ClarifierOn)->isChecked() ? 1 : 0;
    // The validator limits the text to −9999..9999. A lone "-" or empty text fails toInt and gives
    // 0.
    out.clarifierValue = out.clarifierEnabled ? cell<QLineEdit>(row, ClarifierValue)->text().toInt() : 0;
    // An empty combo box (−1) is stored as 0.
    out.ctcssType = std::max(0, cell<QComboBox>(row, Ctcss)->currentIndex());
    out.operation = std::max(0, out.operation);
    out.tagEnabled = cell<QCheckBox>(row, TagOn)->isChecked() ? 1 : 0;
    if (out.tagEnabled) {
        const QString tag = cell<QLineEdit>(row, TagName)->text();
        if (!validTag(tag)) {
            problem = "a tag is at most 12 printable ASCII characters, without \";\"";
            return std::nullopt;
        }
        // The tag is stored as typed, without the radio's blank padding.
        out.tagName = tag.toStdString();
    }
    return out;
}

void MemoryChannelEditorUI::markRow(int row, const QString& problem) {
    // Rows that AddChannelRow never filled have no item, so there is nothing to mark.
    QStandardItem* item = model->item(row, Channel);
    if (!item)
        return;
    // An empty problem restores the default background and removes the tooltip.
    item->setBackground(problem.isEmpty() ? QBrush() : QBrush(Qt::red));
    item->setToolTip(problem);
}
