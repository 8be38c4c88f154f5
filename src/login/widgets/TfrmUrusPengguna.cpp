#include "login/widgets/TfrmUrusPengguna.h"

#include "core/AppServices.h"
#include "core/CursorControl.h"
#include "core/Messenger.h"
#include "login/AccountChoices.h"
#include "login/AccountTable.h"
#include "login/UserAccountsData.h"
#include "ui/FieldBinding.h"
#include "ui/NoBlankFilter.h"
#include "ui/RecordNavigator.h"
#include "ui/RecordTableModel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace markora {

TfrmUrusPengguna::TfrmUrusPengguna(UserAccountsData contents, QWidget* parent)
    : QDialog(parent), m_table(std::move(contents.accounts))
{
    setObjectName(QStringLiteral("TfrmUrusPengguna"));
    setWindowTitle(QStringLiteral("Urus pengguna"));
    // A fixed dialog border: the window keeps its size; the splitter moves inside it.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setObjectName(QStringLiteral("splitter"));
    m_splitter->setChildrenCollapsible(false);

    m_grid = new QTableView(m_splitter);
    m_grid->setObjectName(QStringLiteral("gridPengguna"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setAlternatingRowColors(true);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->verticalHeader()->setMinimumWidth(14);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->setMinimumSize(420, 170);
    m_model = new RecordTableModel(*m_table, this);
    m_model->setColumns({{QStringLiteral("namalogin"), QStringLiteral("Nama Login"), true},
                         {QStringLiteral("nama"), QStringLiteral("Nama Pengguna"), true}});
    m_model->setReadOnly(true);
    m_model->attachView(m_grid);
    m_grid->setColumnWidth(0, 110);

    auto* fields = new QWidget(m_splitter);
    fields->setObjectName(QStringLiteral("pnlMedan"));
    auto* form = new QGridLayout(fields);
    form->setContentsMargins(4, 8, 4, 4);
    form->setHorizontalSpacing(8);
    auto label = [fields](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, fields);
        l->setBuddy(buddy);
        return l;
    };
    auto line = [fields](const QString& name, int maxLength) {
        auto* e = new QLineEdit(fields);
        e->setObjectName(name);
        e->setMaxLength(maxLength);
        return e;
    };
    auto choice = [fields](const QString& name, const QStringList& items) {
        auto* c = new QComboBox(fields); // selection only: nothing can be typed into it
        c->setObjectName(name);
        c->addItems(items);
        c->setCurrentIndex(-1);
        return c;
    };

    m_login = line(QStringLiteral("edNamaLogin"), 8);
    NoBlankFilter::install(m_login);
    m_password = line(QStringLiteral("edKataLaluan"), 8);
    m_password->setEchoMode(QLineEdit::Password);
    NoBlankFilter::install(m_password);
    m_name = line(QStringLiteral("edNama"), 60);
    m_level = choice(QStringLiteral("cbTaraf"), AccountChoices::levels());
    m_kelas = choice(QStringLiteral("cbKelas"), contents.classCodes);
    m_darjah = choice(QStringLiteral("cbDarjah"), AccountChoices::darjahList(contents.classCodes));
    const int shortWidth = m_login->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 9 + 12;
    for (QWidget* w : {static_cast<QWidget*>(m_login), static_cast<QWidget*>(m_password)})
        w->setFixedWidth(shortWidth);
    for (QComboBox* c : {m_level, m_kelas, m_darjah})
        c->setMinimumWidth(shortWidth);

    m_legend = new QLabel(Messenger::displayText(AccountChoices::levelLegend()), fields);
    m_legend->setObjectName(QStringLiteral("lblTaraf"));
    m_legend->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_legend->setFrameShape(QFrame::StyledPanel);
    m_legend->setMargin(4);

    form->addWidget(label(QStringLiteral("Nama Login"), m_login), 0, 0);
    form->addWidget(m_login, 0, 1, Qt::AlignLeft);
    form->addWidget(label(QStringLiteral("Kata Laluan"), m_password), 1, 0);
    form->addWidget(m_password, 1, 1, Qt::AlignLeft);
    form->addWidget(label(QStringLiteral("Nama Pengguna"), m_name), 2, 0);
    form->addWidget(m_name, 2, 1, 1, 3);
    form->addWidget(label(QStringLiteral("Taraf Pengguna"), m_level), 3, 0);
    form->addWidget(m_level, 3, 1, Qt::AlignLeft);
    form->addWidget(m_legend, 3, 2, 3, 2, Qt::AlignLeft | Qt::AlignTop);
    form->addWidget(label(QStringLiteral("Kelas"), m_kelas), 4, 0);
    form->addWidget(m_kelas, 4, 1, Qt::AlignLeft);
    form->addWidget(label(QStringLiteral("Darjah"), m_darjah), 5, 0);
    form->addWidget(m_darjah, 5, 1, Qt::AlignLeft);
    form->setColumnStretch(3, 1);
    form->setRowStretch(6, 1);

    m_splitter->addWidget(m_grid);
    m_splitter->addWidget(fields);
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    layout->addWidget(m_splitter);

    m_navigator = new RecordNavigator(*m_table, this);
    m_navigator->setObjectName(QStringLiteral("navPengguna"));
    layout->addWidget(m_navigator);

    FieldBinding::bind(m_login, *m_table, QStringLiteral("namalogin"));
    FieldBinding::bind(m_password, *m_table, AccountTable::newPasswordField());
    FieldBinding::bind(m_name, *m_table, QStringLiteral("nama"));
    FieldBinding::bind(m_level, *m_table, QStringLiteral("level"));
    FieldBinding::bind(m_kelas, *m_table, QStringLiteral("kelas"));
    FieldBinding::bind(m_darjah, *m_table, QStringLiteral("tingkatan"));

    setTabOrder(m_grid, m_login);
    setTabOrder(m_login, m_password);
    setTabOrder(m_password, m_name);
    setTabOrder(m_name, m_level);
    setTabOrder(m_level, m_kelas);
    setTabOrder(m_kelas, m_darjah);
}

TfrmUrusPengguna::~TfrmUrusPengguna()
{
    // The widgets and their bindings go before the table they show.
    delete m_splitter;
    delete m_navigator;
}

void TfrmUrusPengguna::run(AppServices& services, QWidget* parent)
{
    BusyCursor busy(services.cursor);
    std::optional<UserAccountsData> contents =
        UserAccountsData::load(services.data, services.messenger);
    if (!contents)
        return;
    auto form = std::make_unique<TfrmUrusPengguna>(std::move(*contents), parent);
    busy.release();
    form->exec();
}

void TfrmUrusPengguna::reject()
{
    // Accounts are stored by moving away or by Simpan; the close box drops an account that
    // has not been stored yet, without a word.
    if (m_table->isEditing())
        m_table->cancel();
    QDialog::reject();
}

void TfrmUrusPengguna::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_centred)
        return;
    m_centred = true;
    QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
    if (screen) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

} // namespace markora
