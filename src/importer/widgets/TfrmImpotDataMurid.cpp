#include "importer/widgets/TfrmImpotDataMurid.h"

#include "pupils/PupilFields.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace markora {

using sheets::SheetFormat;
using sheets::SheetReader;
using sheets::SheetReadOptions;
using State = TfrmImpotDataMurid::State;

namespace {

QString formatName(SheetFormat format, const QString& path)
{
    switch (format) {
    case SheetFormat::Xlsx:
        return QStringLiteral("Buku kerja Excel (xlsx)");
    case SheetFormat::Xls:
        return QStringLiteral("Buku kerja Excel 97-2003 (xls)");
    case SheetFormat::Text:
        return QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0
                   ? QStringLiteral("Fail CSV")
                   : QStringLiteral("Fail teks");
    }
    return {};
}

// The headings of the file's columns as the mapping offers them: "Lajur 2: Nama".
QString columnLabel(const State& s, int column)
{
    const QString heading =
        s.headingRow && s.sheet ? s.sheet->cell(0, column).trimmed() : QString();
    return heading.isEmpty() ? QStringLiteral("Lajur %1").arg(column + 1)
                             : QStringLiteral("Lajur %1: %2").arg(column + 1).arg(heading);
}

class FileWizardPage : public QWizardPage
{
public:
    explicit FileWizardPage(State& state) : m_state(state)
    {
        setTitle(QStringLiteral("Pilih Fail"));
        setSubTitle(QStringLiteral("Pilih fail Excel (xlsx atau xls), teks (txt) atau CSV yang "
                                   "mengandungi data murid."));
        m_path = new QLineEdit(this);
        m_path->setObjectName(QStringLiteral("path"));
        auto* browse = new QPushButton(QStringLiteral("Cari..."), this);
        browse->setObjectName(QStringLiteral("browse"));
        auto* pathRow = new QHBoxLayout;
        pathRow->addWidget(m_path, 1);
        pathRow->addWidget(browse);

        m_kind = new QLabel(this);
        m_kind->setObjectName(QStringLiteral("kind"));
        m_sheet = new QComboBox(this);
        m_sheet->setObjectName(QStringLiteral("sheet"));
        m_delimiter = new QComboBox(this);
        m_delimiter->setObjectName(QStringLiteral("delimiter"));
        m_delimiter->addItem(QStringLiteral("Koma (,)"), QChar(u','));
        m_delimiter->addItem(QStringLiteral("Koma bertitik (;)"), QChar(u';'));
        m_delimiter->addItem(QStringLiteral("Tab"), QChar(u'\t'));
        m_encoding = new QComboBox(this);
        m_encoding->setObjectName(QStringLiteral("encoding"));
        for (const QString& name : sheets::textEncodingNames())
            m_encoding->addItem(name, name);
        // The first lines of a text file as the encoding shown decodes them, so that a wrong
        // one is seen before anything is imported.
        m_sample = new QLabel(this);
        m_sample->setObjectName(QStringLiteral("sample"));
        m_sample->setTextFormat(Qt::PlainText);
        m_sample->setFrameShape(QFrame::StyledPanel);
        m_sample->setVisible(false);
        m_error = new QLabel(this);
        m_error->setObjectName(QStringLiteral("error"));
        m_error->setWordWrap(true);
        m_error->setStyleSheet(QStringLiteral("color: #b00000"));

        auto* form = new QFormLayout;
        form->addRow(QStringLiteral("Fail:"), pathRow);
        form->addRow(QStringLiteral("Jenis fail:"), m_kind);
        form->addRow(QStringLiteral("Helaian:"), m_sheet);
        form->addRow(QStringLiteral("Pemisah lajur:"), m_delimiter);
        form->addRow(QStringLiteral("Pengekodan aksara:"), m_encoding);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(form);
        layout->addWidget(m_sample);
        layout->addWidget(m_error);
        layout->addStretch(1);
        enableChoices();

        connect(browse, &QPushButton::clicked, this, [this] {
            const QString chosen = QFileDialog::getOpenFileName(
                this, QStringLiteral("Pilih fail data murid"), QString(),
                QStringLiteral("Fail Excel, teks dan CSV (*.xlsx *.xls *.txt *.csv);;"
                               "Fail Excel (*.xlsx *.xls);;Fail teks (*.txt);;Fail CSV (*.csv)"));
            if (!chosen.isEmpty())
                m_path->setText(chosen);
        });
        connect(m_path, &QLineEdit::textChanged, this, [this] { read(true); });
        auto reread = [this] { read(false); };
        connect(m_sheet, &QComboBox::activated, this, reread);
        connect(m_delimiter, &QComboBox::activated, this, reread);
        connect(m_encoding, &QComboBox::activated, this, reread);
    }

    bool isComplete() const override { return m_state.sheet && m_state.sheet->rowCount() > 0; }

private:
    // Reads the file: detecting its sheet, delimiter and encoding when it is newly chosen,
    // with the ones shown when the user changed one of them.
    void read(bool detect)
    {
        m_state.path = m_path->text().trimmed();
        m_state.sheet.reset();
        m_error->clear();
        m_kind->clear();
        if (!m_state.path.isEmpty()) {
            SheetReadOptions options;
            if (!detect) {
                if (m_sheet->isEnabled() && m_sheet->currentIndex() >= 0)
                    options.sheetIndex = m_sheet->currentIndex();
                if (m_delimiter->isEnabled())
                    options.delimiter = m_delimiter->currentData().toChar();
                if (m_encoding->isEnabled())
                    options.encoding = m_encoding->currentData().toString();
            }
            QApplication::setOverrideCursor(Qt::WaitCursor);
            sheets::SheetReadResult result = SheetReader::read(m_state.path, options);
            QApplication::restoreOverrideCursor();
            if (!result.ok()) {
                m_error->setText(result.message);
            } else if (result.sheet->rowCount() == 0) {
                m_error->setText(QStringLiteral("Helaian ini tiada data."));
                m_state.sheet = std::move(result.sheet);
            } else {
                m_state.sheet = std::move(result.sheet);
            }
        }
        showSheet(detect);
        emit completeChanged();
    }

    void showSheet(bool detect)
    {
        const auto& sheet = m_state.sheet;
        if (sheet) {
            m_kind->setText(formatName(sheet->format, m_state.path));
            if (detect) {
                m_sheet->clear();
                m_sheet->addItems(sheet->sheetNames);
            }
            m_sheet->setCurrentIndex(sheet->sheetIndex);
            if (sheet->format == SheetFormat::Text) {
                m_delimiter->setCurrentIndex(m_delimiter->findData(sheet->delimiter));
                if (m_encoding->findData(sheet->encoding) < 0)
                    m_encoding->addItem(sheet->encoding, sheet->encoding);
                m_encoding->setCurrentIndex(m_encoding->findData(sheet->encoding));
            }
        } else if (detect) {
            m_sheet->clear();
        }
        showSample();
        enableChoices();
    }

    // "Dibaca sebagai Windows-1252:" and the first lines, cells apart by " | ".
    void showSample()
    {
        const auto& sheet = m_state.sheet;
        const bool text = sheet && sheet->format == SheetFormat::Text && sheet->rowCount() > 0;
        m_sample->setVisible(text);
        if (!text) {
            m_sample->clear();
            return;
        }
        QStringList lines{QStringLiteral("Dibaca sebagai %1:").arg(sheet->encoding)};
        for (int r = 0; r < std::min(sheet->rowCount(), sampleRows); ++r) {
            QStringList cells = sheet->rows.at(r);
            for (QString& cell : cells)
                cell = cell.simplified(); // a line break inside a cell stays on its line
            QString line = cells.join(QStringLiteral(" | "));
            if (line.size() > sampleWidth)
                line = line.left(sampleWidth - 1) + QChar(0x2026); // "..."
            lines << line;
        }
        m_sample->setText(lines.join(u'\n'));
    }

    static constexpr int sampleRows = 5;
    static constexpr int sampleWidth = 100; // characters of a line shown

    void enableChoices()
    {
        const bool text = m_state.sheet && m_state.sheet->format == SheetFormat::Text;
        const bool workbook = m_state.sheet && !text;
        // A text file read with the wrong choice keeps its choices open to change.
        const bool textPath = !m_state.sheet && !m_state.path.isEmpty() &&
                              QStringList{QStringLiteral("txt"), QStringLiteral("csv")}.contains(
                                  QFileInfo(m_state.path).suffix().toLower());
        m_sheet->setEnabled(workbook && m_state.sheet->sheetNames.size() > 1);
        m_delimiter->setEnabled(text || textPath);
        m_encoding->setEnabled(text || textPath);
    }

    State& m_state;
    QLineEdit* m_path;
    QLabel* m_kind;
    QComboBox* m_sheet;
    QComboBox* m_delimiter;
    QComboBox* m_encoding;
    QLabel* m_sample;
    QLabel* m_error;
};

class PreviewWizardPage : public QWizardPage
{
public:
    explicit PreviewWizardPage(State& state) : m_state(state)
    {
        setTitle(QStringLiteral("Pratonton"));
        setSubTitle(QStringLiteral("Baris-baris pertama fail seperti yang akan dibaca."));
        m_heading = new QCheckBox(QStringLiteral("Baris pertama ialah tajuk lajur"), this);
        m_heading->setObjectName(QStringLiteral("headingRow"));
        m_heading->setChecked(true);
        m_table = new QTableWidget(this);
        m_table->setObjectName(QStringLiteral("preview"));
        m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_heading);
        layout->addWidget(m_table, 1);
        connect(m_heading, &QCheckBox::toggled, this, [this](bool on) {
            m_state.headingRow = on;
            fill();
        });
    }

    void initializePage() override
    {
        m_heading->setChecked(m_state.headingRow);
        fill();
    }

private:
    void fill()
    {
        const auto& sheet = m_state.sheet;
        const int columns = sheet ? sheet->columnCount() : 0;
        const int first = m_state.headingRow ? 1 : 0;
        const int rows =
            sheet
                ? std::max(0, std::min(sheet->rowCount() - first, TfrmImpotDataMurid::previewRows))
                : 0;
        m_table->clear();
        m_table->setColumnCount(columns);
        m_table->setRowCount(rows);
        QStringList headers;
        for (int c = 0; c < columns; ++c)
            headers << columnLabel(m_state, c);
        m_table->setHorizontalHeaderLabels(headers);
        QStringList lines;
        for (int r = 0; r < rows; ++r) {
            lines << QString::number(first + r + 1);
            for (int c = 0; c < columns; ++c)
                m_table->setItem(r, c, new QTableWidgetItem(sheet->cell(first + r, c)));
        }
        m_table->setVerticalHeaderLabels(lines);
        m_table->resizeColumnsToContents();
        // A very long text does not push the other columns out of sight.
        for (int c = 0; c < columns; ++c)
            m_table->setColumnWidth(c, std::min(m_table->columnWidth(c), 260));
    }

    State& m_state;
    QCheckBox* m_heading;
    QTableWidget* m_table;
};

class MappingWizardPage : public QWizardPage
{
public:
    explicit MappingWizardPage(State& state) : m_state(state)
    {
        setTitle(QStringLiteral("Padanan Lajur"));
        setSubTitle(QStringLiteral("Pilih lajur fail bagi setiap maklumat murid yang hendak "
                                   "diisi. Maklumat yang tidak dipilih dibiarkan kosong."));
        m_table = new QTableWidget(this);
        m_table->setObjectName(QStringLiteral("mapping"));
        m_table->setColumnCount(3);
        m_table->setHorizontalHeaderLabels({QStringLiteral("Maklumat murid"),
                                            QStringLiteral("Lajur fail"),
                                            QStringLiteral("Contoh data")});
        m_table->verticalHeader()->hide();
        m_table->horizontalHeader()->setStretchLastSection(true);
        m_table->setWordWrap(false);
        m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        const QStringList columns = PupilImporter::columns();
        m_table->setRowCount(int(columns.size()));
        for (int r = 0; r < columns.size(); ++r) {
            // By the profile window's caption; the column's own name in the tooltip.
            auto* caption = new QTableWidgetItem(PupilFields::caption(columns.at(r)));
            caption->setToolTip(columns.at(r));
            m_table->setItem(r, 0, caption);
            m_table->setItem(r, 2, new QTableWidgetItem);
            auto* choice = new QComboBox(m_table);
            choice->setObjectName(QStringLiteral("map_") + columns.at(r));
            m_table->setCellWidget(r, 1, choice);
            m_choices << choice;
            connect(choice, &QComboBox::currentIndexChanged, this, [this] { collect(); });
        }
        auto* propose = new QPushButton(QStringLiteral("Padankan Ikut Tajuk"), this);
        propose->setObjectName(QStringLiteral("propose"));
        propose->setToolTip(QStringLiteral("Pilih lajur fail yang tajuknya menamakan maklumat "
                                           "murid (huruf besar atau kecil, jarak dan tanda baca "
                                           "tidak dikira); semak pilihan ini sebelum "
                                           "meneruskan."));
        auto* clear = new QPushButton(QStringLiteral("Kosongkan"), this);
        clear->setObjectName(QStringLiteral("clearMapping"));
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(propose);
        buttons->addWidget(clear);
        buttons->addStretch(1);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_table, 1);
        layout->addLayout(buttons);
        connect(propose, &QPushButton::clicked, this, [this] {
            QStringList headings =
                m_state.sheet && m_state.headingRow && !m_state.sheet->rows.isEmpty()
                    ? m_state.sheet->rows.first()
                    : QStringList();
            for (const ImportColumn& m : PupilImporter::proposeMapping(headings)) {
                const qsizetype r = PupilImporter::columns().indexOf(m.column);
                QComboBox* choice = m_choices.at(r);
                if (choice->currentData().toInt() < 0)
                    choice->setCurrentIndex(choice->findData(m.fileColumn));
            }
        });
        connect(clear, &QPushButton::clicked, this, [this] {
            for (QComboBox* c : std::as_const(m_choices))
                c->setCurrentIndex(0);
        });
    }

    // The program presets no mapping: every column starts as not imported.
    void initializePage() override
    {
        const int columns = m_state.sheet ? m_state.sheet->columnCount() : 0;
        m_filling = true;
        for (QComboBox* choice : std::as_const(m_choices)) {
            const int kept = choice->currentData().isValid() ? choice->currentData().toInt() : -1;
            choice->clear();
            choice->addItem(QStringLiteral("(tidak diimport)"), -1);
            for (int c = 0; c < columns; ++c)
                choice->addItem(columnLabel(m_state, c), c);
            choice->setCurrentIndex(std::max(0, choice->findData(kept)));
        }
        m_filling = false;
        m_table->resizeColumnToContents(0);
        m_table->setColumnWidth(1, 260);
        collect();
    }

    bool isComplete() const override { return !m_state.mapping.isEmpty(); }

private:
    void collect()
    {
        if (m_filling)
            return;
        m_state.mapping.clear();
        const QStringList columns = PupilImporter::columns();
        const int sample = m_state.headingRow ? 1 : 0;
        for (int r = 0; r < m_choices.size(); ++r) {
            const int file = m_choices.at(r)->currentData().toInt();
            m_table->item(r, 2)->setText(
                file >= 0 && m_state.sheet ? m_state.sheet->cell(sample, file) : QString());
            if (file >= 0)
                m_state.mapping.append({file, columns.at(r)});
        }
        emit completeChanged();
    }

    State& m_state;
    QTableWidget* m_table;
    QList<QComboBox*> m_choices;
    bool m_filling = false;
};

class OptionsWizardPage : public QWizardPage
{
public:
    explicit OptionsWizardPage(State& state) : m_state(state)
    {
        setTitle(QStringLiteral("Tetapan"));
        setSubTitle(QStringLiteral("Setiap baris fail dimasukkan sebagai murid baru; murid yang "
                                   "sedia ada tidak dipadankan atau dikemas kini."));
        const PupilImportOptions fixed;
        auto* form = new QFormLayout;
        auto fixedText = [this](const QString& text, const QString& name) {
            auto* label = new QLabel(QLatin1Char('"') + text + QLatin1Char('"'), this);
            label->setObjectName(name);
            return label;
        };
        form->addRow(QStringLiteral("Teks bagi nilai benar:"),
                     fixedText(fixed.trueText, QStringLiteral("trueText")));
        form->addRow(QStringLiteral("Teks bagi nilai palsu:"),
                     fixedText(fixed.falseText, QStringLiteral("falseText")));
        form->addRow(QStringLiteral("Teks bagi nilai kosong (null):"),
                     fixedText(fixed.nullText, QStringLiteral("nullText")));
        m_log = new QCheckBox(
            QStringLiteral("Tulis baris yang ditolak ke log ralat \"%1\" dalam folder semasa")
                .arg(TfrmImpotDataMurid::logFileName()),
            this);
        m_log->setObjectName(QStringLiteral("writeLog"));
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(form);
        layout->addWidget(m_log);
        layout->addStretch(1);
        connect(m_log, &QCheckBox::toggled, this, [this](bool on) { m_state.writeLog = on; });
    }

private:
    State& m_state;
    QCheckBox* m_log;
};

class ImportWizardPage : public QWizardPage
{
public:
    explicit ImportWizardPage(State& state) : m_state(state)
    {
        setTitle(QStringLiteral("Impot"));
        setSubTitle(QStringLiteral("Tekan \"Mula Impot\". Jika dibatalkan, tiada murid diimport."));
        setCommitPage(true);
        m_start = new QPushButton(QStringLiteral("Mula Impot"), this);
        m_start->setObjectName(QStringLiteral("start"));
        m_cancel = new QPushButton(QStringLiteral("Batal Impot"), this);
        m_cancel->setObjectName(QStringLiteral("cancelImport"));
        m_cancel->setEnabled(false);
        m_bar = new QProgressBar(this);
        m_bar->setObjectName(QStringLiteral("progress"));
        m_bar->setRange(0, 100);
        m_bar->setValue(0);
        m_status = new QLabel(this);
        m_status->setObjectName(QStringLiteral("status"));
        m_status->setWordWrap(true);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(m_start);
        buttons->addWidget(m_cancel);
        buttons->addStretch(1);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(buttons);
        layout->addWidget(m_bar);
        layout->addWidget(m_status);
        layout->addStretch(1);
        connect(m_start, &QPushButton::clicked, this, [this] { start(); });
        connect(m_cancel, &QPushButton::clicked, this, [this] { m_state.cancelRequested = true; });
    }

    void initializePage() override
    {
        const int first = m_state.headingRow ? 1 : 0;
        const int rows = m_state.sheet ? std::max(0, m_state.sheet->rowCount() - first) : 0;
        m_status->setText(QStringLiteral("%1 baris fail, %2 lajur dipadankan.")
                              .arg(rows)
                              .arg(m_state.mapping.size()));
    }

    bool isComplete() const override { return m_state.result.has_value(); }

private:
    void start()
    {
        if (m_state.running || m_state.result || !m_state.sheet)
            return;
        m_state.running = true;
        m_state.cancelRequested = false;
        m_start->setEnabled(false);
        m_cancel->setEnabled(true);
        for (auto b : {QWizard::BackButton, QWizard::CancelButton, QWizard::CommitButton})
            if (QAbstractButton* button = wizard()->button(b))
                button->setEnabled(false);
        m_status->setText(QStringLiteral("Sedang mengimpot..."));

        PupilImportOptions options;
        options.firstRow = m_state.headingRow ? 1 : 0;
        options.workbookBooleans = m_state.sheet->format != SheetFormat::Text;
        options.logPath = m_state.writeLog ? TfrmImpotDataMurid::logFileName() : QString();
        options.sourceName = m_state.path;
        const auto progress = [this](int done, int total) {
            m_bar->setValue(total > 0 ? int(qint64(done) * 100 / total) : 100);
            QApplication::processEvents();
            return !m_state.cancelRequested;
        };
        m_state.result = m_state.runner(m_state.sheet->rows, m_state.mapping, options, progress);
        m_state.running = false;
        m_cancel->setEnabled(false);
        if (m_state.result->outcome == PupilImportResult::Outcome::Done)
            m_bar->setValue(100);
        m_status->setText(PupilImporter::summary(*m_state.result, options.logPath));
        if (QAbstractButton* button = wizard()->button(QWizard::CancelButton))
            button->setEnabled(true);
        emit completeChanged();
    }

    State& m_state;
    QPushButton* m_start;
    QPushButton* m_cancel;
    QProgressBar* m_bar;
    QLabel* m_status;
};

class SummaryWizardPage : public QWizardPage
{
public:
    explicit SummaryWizardPage(State& state) : m_state(state)
    {
        setTitle(QStringLiteral("Ringkasan"));
        m_summary = new QLabel(this);
        m_summary->setObjectName(QStringLiteral("summary"));
        m_summary->setWordWrap(true);
        m_refused = new QListWidget(this);
        m_refused->setObjectName(QStringLiteral("refused"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_summary);
        layout->addWidget(new QLabel(QStringLiteral("Baris yang ditolak:"), this));
        layout->addWidget(m_refused, 1);
    }

    void initializePage() override
    {
        m_refused->clear();
        if (!m_state.result)
            return;
        m_summary->setText(PupilImporter::summary(
            *m_state.result, m_state.writeLog ? TfrmImpotDataMurid::logFileName() : QString()));
        for (const RefusedRow& r : m_state.result->refused)
            m_refused->addItem(QStringLiteral("Baris %1: %2").arg(r.line).arg(r.reason));
    }

private:
    State& m_state;
    QLabel* m_summary;
    QListWidget* m_refused;
};

} // namespace

TfrmImpotDataMurid::TfrmImpotDataMurid(Runner runner, QWidget* parent)
    : QWizard(parent), m_state(std::make_unique<State>())
{
    setObjectName(QStringLiteral("TfrmImpotDataMurid"));
    m_state->runner = std::move(runner);
    setWindowTitle(QStringLiteral("Impot Data Murid"));
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::HaveHelpButton, false);
    setOption(QWizard::NoBackButtonOnLastPage, true);
    setOption(QWizard::NoCancelButtonOnLastPage, true);
    setButtonText(QWizard::BackButton, QStringLiteral("< Kembali"));
    setButtonText(QWizard::NextButton, QStringLiteral("Seterusnya >"));
    setButtonText(QWizard::CommitButton, QStringLiteral("Seterusnya >"));
    setButtonText(QWizard::FinishButton, QStringLiteral("Selesai"));
    setButtonText(QWizard::CancelButton, QStringLiteral("Batal"));
    setPage(FilePage, new FileWizardPage(*m_state));
    setPage(PreviewPage, new PreviewWizardPage(*m_state));
    setPage(MappingPage, new MappingWizardPage(*m_state));
    setPage(OptionsPage, new OptionsWizardPage(*m_state));
    setPage(ImportPage, new ImportWizardPage(*m_state));
    setPage(SummaryPage, new SummaryWizardPage(*m_state));
    setStartId(FilePage);
    resize(720, 520);
}

TfrmImpotDataMurid::~TfrmImpotDataMurid() = default;

void TfrmImpotDataMurid::reject()
{
    // While rows are being written the close box and Escape cancel the import instead.
    if (m_state->running) {
        m_state->cancelRequested = true;
        return;
    }
    QWizard::reject();
}

} // namespace markora
