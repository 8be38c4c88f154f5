#pragma once

#include <memory>
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QSplitter;
class QTableView;

namespace markora {

struct AppServices;
class AccountTable;
class FieldBinding;
class RecordNavigator;
class RecordTableModel;
struct UserAccountsData;

// "Urus pengguna": the user accounts below Administrator. The list of accounts above, the
// fields of the current account below, the navigator along the bottom. Every rule lives in
// AccountTable; this window only shows the account and passes on what is typed. Typing
// starts editing; moving to another account, or Simpan, stores it. Closing the window
// (close button or Esc) drops an edit that has not been stored, without a message. The
// window is built over what UserAccountsData::load read; it reads nothing itself.
class TfrmUrusPengguna : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmUrusPengguna(UserAccountsData contents, QWidget* parent = nullptr);
    ~TfrmUrusPengguna() override;

    // The menu action after its access check: reads the class codes and the accounts (a
    // failure is reported and shows no window), then shows the window modally and releases it.
    static void run(AppServices& services, QWidget* parent);

    AccountTable& tblPengguna() { return *m_table; }
    QTableView* gridPengguna() const { return m_grid; }
    QLineEdit* edNamaLogin() const { return m_login; }
    QLineEdit* edKataLaluan() const { return m_password; }
    QLineEdit* edNama() const { return m_name; }
    QComboBox* cbTaraf() const { return m_level; }
    QComboBox* cbKelas() const { return m_kelas; }
    QComboBox* cbDarjah() const { return m_darjah; }
    QLabel* lblTaraf() const { return m_legend; }
    RecordNavigator* navPengguna() const { return m_navigator; }
    QSplitter* splitter() const { return m_splitter; }

public Q_SLOTS:
    void reject() override; // also the close button

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<AccountTable> m_table;
    RecordTableModel* m_model = nullptr;
    QSplitter* m_splitter = nullptr;
    QTableView* m_grid = nullptr;
    QLineEdit* m_login = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_name = nullptr;
    QComboBox* m_level = nullptr;
    QComboBox* m_kelas = nullptr;
    QComboBox* m_darjah = nullptr;
    QLabel* m_legend = nullptr;
    RecordNavigator* m_navigator = nullptr;
    bool m_centred = false;
};

} // namespace markora
