#include "pupils/widgets/TfrmProfilMurid.h"

#include "pupils/PupilChoices.h"
#include "pupils/PupilFields.h"
#include "pupils/PupilTable.h"
#include "pupils/widgets/CapitalKeys.h"
#include "ui/FieldBinding.h"
#include "ui/RecordNavigator.h"
#include "ui/RecordTableModel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace markora {

TfrmProfilMurid::TfrmProfilMurid(PupilTable& table, PupilSearch& search, Messenger& messenger,
                                 QWidget* parent)
    : StandardDialog(QStringLiteral("TfrmProfilMurid"), QStringLiteral("Profil Murid"),
                     Border::Sizeable, parent),
      m_table(table), m_search(search), m_messenger(messenger)
{
    m_inputBox = [this](const QString& title, const QString& prompt, const QString& proposed) {
        bool ok = false;
        const QString answer =
            QInputDialog::getText(this, title, prompt, QLineEdit::Normal, proposed, &ok);
        return ok ? answer : proposed;
    };

    auto* layout = new QVBoxLayout(this);
    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setObjectName(QStringLiteral("splitter"));
    m_splitter->setChildrenCollapsible(false);

    m_grid = new QTableView(m_splitter);
    m_grid->setObjectName(QStringLiteral("gridMurid"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setAlternatingRowColors(true);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->verticalHeader()->setMinimumWidth(14);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setMinimumHeight(90);
    m_model = new RecordTableModel(m_table, this);
    m_model->setColumns({{QStringLiteral("NamaMurid"), QStringLiteral("NamaMurid"), true},
                         {QStringLiteral("NoSijilLahir"), QStringLiteral("NoSijilLahir"), true},
                         {QStringLiteral("Kelas"), QStringLiteral("Kelas"), true},
                         {QStringLiteral("AngkaGiliran"), QStringLiteral("AngkaGiliran"), true}});
    m_model->setReadOnly(true);
    m_model->attachView(m_grid);
    m_grid->setColumnWidth(0, 270);
    m_grid->setColumnWidth(1, 115);
    m_grid->setColumnWidth(2, 50);

    auto* panel = new QWidget(m_splitter);
    panel->setObjectName(QStringLiteral("pnlMurid"));
    auto* form = new QGridLayout(panel);
    form->setContentsMargins(4, 8, 4, 4);
    form->setHorizontalSpacing(8);
    form->setVerticalSpacing(5);

    auto line = [this, panel](const QString& field, int maxLength) {
        auto* e = new QLineEdit(panel);
        e->setObjectName(QStringLiteral("ed") + field);
        e->setMaxLength(maxLength);
        FieldBinding::bind(e, m_table, field);
        m_fields << e;
        return e;
    };
    auto choice = [this, panel](const QString& field, const QStringList& items) {
        auto* c = new QComboBox(panel); // selection only: nothing can be typed into it
        c->setObjectName(QStringLiteral("cb") + field);
        c->addItems(items);
        c->setCurrentIndex(-1);
        c->setMinimumWidth(c->fontMetrics().horizontalAdvance(QStringLiteral("WP K LUMPUR")) + 40);
        FieldBinding::bind(c, m_table, field);
        m_fields << c;
        return c;
    };
    // The labels are those the import and other windowless code name the columns by.
    auto fieldLabel = [panel](const QString& column, QWidget* buddy) {
        auto* l = new QLabel(PupilFields::label(column), panel);
        l->setBuddy(buddy);
        return l;
    };

    // The fields in their tab order; the lengths are those of the columns.
    QLineEdit* nama = line(QStringLiteral("NamaMurid"), 80);
    QLineEdit* sijil = line(QStringLiteral("NoSijilLahir"), 20);
    QLineEdit* angka = line(QStringLiteral("AngkaGiliran"), 20);
    CapitalKeys::install(sijil, CapitalKeys::Letters::AnyLetter);
    CapitalKeys::install(angka, CapitalKeys::Letters::AnyLetter);
    QComboBox* jantina = choice(QStringLiteral("Jantina"), PupilChoices::genders());
    QComboBox* ras = choice(QStringLiteral("Ras"), PupilChoices::races());
    QComboBox* agama = choice(QStringLiteral("Agama"), PupilChoices::religions());
    QLineEdit* waris = line(QStringLiteral("NamaWaris"), 80);
    QLineEdit* alamat1 = line(QStringLiteral("Alamat1"), 60);
    QLineEdit* alamat2 = line(QStringLiteral("Alamat2"), 60);
    QLineEdit* poskod = line(QStringLiteral("Poskod"), 10);
    QLineEdit* bandar = line(QStringLiteral("Bandar"), 40);
    QComboBox* negeri = choice(QStringLiteral("Negeri"), PupilChoices::states());
    QLineEdit* telefon = line(QStringLiteral("Telefon"), 20);

    const int digitWidth = nama->fontMetrics().horizontalAdvance(QLatin1Char('M'));
    for (QLineEdit* e : {sijil, angka, telefon})
        e->setFixedWidth(digitWidth * 14);
    poskod->setFixedWidth(digitWidth * 7);

    m_cari = new QPushButton(QStringLiteral("Cari"), panel);
    m_cari->setObjectName(QStringLiteral("btnCari"));
    m_cari->setAutoDefault(false);
    connect(m_cari, &QPushButton::clicked, this, [this] { btnCariClick(); });

    int row = 0;
    form->addWidget(fieldLabel(QStringLiteral("NamaMurid"), nama), row, 0);
    form->addWidget(nama, row, 1, 1, 2);
    form->addWidget(m_cari, row++, 3, Qt::AlignRight);
    form->addWidget(fieldLabel(QStringLiteral("NoSijilLahir"), sijil), row, 0);
    form->addWidget(sijil, row++, 1, 1, 2, Qt::AlignLeft);
    form->addWidget(fieldLabel(QStringLiteral("AngkaGiliran"), angka), row, 0);
    form->addWidget(angka, row++, 1, 1, 2, Qt::AlignLeft);
    form->addWidget(fieldLabel(QStringLiteral("Jantina"), jantina), row, 0);
    form->addWidget(jantina, row++, 1, Qt::AlignLeft);
    form->addWidget(fieldLabel(QStringLiteral("Ras"), ras), row, 0);
    form->addWidget(ras, row++, 1, Qt::AlignLeft);
    form->addWidget(fieldLabel(QStringLiteral("Agama"), agama), row, 0);
    form->addWidget(agama, row++, 1, Qt::AlignLeft);
    form->addWidget(fieldLabel(QStringLiteral("NamaWaris"), waris), row, 0);
    form->addWidget(waris, row++, 1, 1, 3);
    form->addWidget(fieldLabel(QStringLiteral("Alamat1"), alamat1), row, 0);
    form->addWidget(alamat1, row++, 1, 1, 3);
    form->addWidget(alamat2, row++, 1, 1, 3);
    form->addWidget(fieldLabel(QStringLiteral("Poskod"), poskod), row, 0);
    auto* town = new QHBoxLayout;
    town->setSpacing(6);
    town->addWidget(poskod);
    town->addWidget(bandar, 1);
    form->addLayout(town, row++, 1, 1, 3);
    form->addWidget(fieldLabel(QStringLiteral("Negeri"), negeri), row, 0);
    form->addWidget(negeri, row++, 1, Qt::AlignLeft);
    form->addWidget(fieldLabel(QStringLiteral("Telefon"), telefon), row, 0);
    form->addWidget(telefon, row++, 1, 1, 2, Qt::AlignLeft);
    form->setColumnStretch(2, 1);
    form->setRowStretch(row, 1);

    m_splitter->addWidget(m_grid);
    m_splitter->addWidget(panel);
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 2);
    layout->addWidget(m_splitter, 1);

    m_navigator = new RecordNavigator(m_table, this);
    m_navigator->setObjectName(QStringLiteral("navMurid"));
    layout->addWidget(m_navigator);

    QWidget* previous = m_grid;
    for (QWidget* w : std::as_const(m_fields)) {
        setTabOrder(previous, w);
        previous = w;
    }
    setTabOrder(previous, m_cari);

    resize(620, 580);
}

QLineEdit* TfrmProfilMurid::edit(const QString& field) const
{
    return findChild<QLineEdit*>(QStringLiteral("ed") + field);
}
QComboBox* TfrmProfilMurid::combo(const QString& field) const
{
    return findChild<QComboBox*>(QStringLiteral("cb") + field);
}

PupilSearch::Outcome TfrmProfilMurid::btnCariClick()
{
    return m_search.run(m_table, m_messenger, m_inputBox);
}

void TfrmProfilMurid::reject()
{
    if (!m_table.unfilterAndClose())
        return; // the refusal has been shown; the pupil stays in editing
    QDialog::reject();
}

void TfrmProfilMurid::showEvent(QShowEvent* event)
{
    StandardDialog::showEvent(event);
    if (m_sized)
        return;
    m_sized = true;
    // The grid takes about a third of the height.
    const int total = m_splitter->height();
    m_splitter->setSizes({total / 3, total - total / 3});
}

} // namespace markora
