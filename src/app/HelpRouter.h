#pragma once

#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

namespace markora {

class HelpWindow;

// What a help request asks for.
enum class HelpCommand
{
    Context, // argument: a context number; opens the page mapped to it
    Index,   // opens the table of contents
    Keyword, // argument: a keyword; opens the index at that keyword
    Quit,    // closes the help windows
    Other    // anything else: opens the default topic
};

// Context numbers of the help book. help/markora.qhp maps each one to its page through the
// keyword id "markora.context.N"; the numbers never change once released.
namespace HelpContext {
constexpr int Pengenalan = 10; // default topic
constexpr int Memulakan = 20;
constexpr int SatuSalinan = 21;
constexpr int AdministratorPertama = 22;
constexpr int Konfigurasi = 30;
constexpr int KatalaluanPelayan = 31;
constexpr int MenuSistem = 40;
constexpr int Login = 41;
constexpr int Logout = 42;
constexpr int TukarKatalaluan = 43;
constexpr int Tamat = 44;
constexpr int TahapCapaian = 45;
constexpr int Bantuan = 50;
constexpr int Mengenai = 51;
constexpr int MengisiMarkah = 60;
constexpr int MarkahMengikutMataPelajaran = 61;
constexpr int MarkahSecaraIndividu = 62;
constexpr int HapusMarkah = 63;
constexpr int MarkahDaripadaHamparan = 64;
constexpr int Keputusan = 70;
constexpr int ProsesKeputusan = 71;
constexpr int KaedahKedudukan = 72;
constexpr int KeteranganGred = 73;
constexpr int CetakKeputusan = 80;
constexpr int SlipKeputusan = 81;
constexpr int SlipEkonomi = 82;
constexpr int SenaraiPencapaian = 83;
constexpr int AnalisisGred = 84;
constexpr int Selenggara = 90;
constexpr int CompactDatabase = 91;
constexpr int SemakIntegriti = 92;
constexpr int LogoSekolah = 93;
constexpr int ImpotDataMurid = 94;
constexpr int Sandaran = 95;
constexpr int AnalisisMataPelajaran = 100;
constexpr int AnalisisPencapaianGred = 101;
constexpr int MinMarkah = 102;
constexpr int SatuMataPelajaran = 103;
constexpr int MuridTerbaik = 104;
constexpr int TaburanJantina = 110;
constexpr int TaburanBilA = 111;
constexpr int TaburanLulus = 112;
constexpr int TaburanGagal = 113;
constexpr int KeseluruhanJantina = 114;
constexpr int MataPelajaranJantina = 115;
constexpr int BilanganGagalSatu = 116;
constexpr int SenaraiGagalSatu = 117;
constexpr int TaburanBarisArahan = 118;
constexpr int StatusKeputusan = 130;
} // namespace HelpContext

// Routes the program's help requests to one help window, created at the first request.
class HelpRouter
{
public:
    using Reporter = std::function<void(const QString& message)>;

    // parentWindow (the main window) becomes the parent of the help window; it may be null.
    explicit HelpRouter(QWidget* parentWindow = nullptr);
    ~HelpRouter();
    HelpRouter(const HelpRouter&) = delete;
    HelpRouter& operator=(const HelpRouter&) = delete;

    // Program folder + "help/markora.qhc".
    static QString defaultCollectionFile();
    // An empty path returns to the default. A new path closes the current help window.
    void setCollectionFile(const QString& path);
    QString collectionFile() const;

    // Receives "Fail bantuan tidak dijumpai:\r<path>" when the help files cannot be opened.
    void setReporter(Reporter reporter);

    void request(HelpCommand command, const QString& argument = {});
    void showDefaultTopic(); // F1
    void showContext(int contextId);

    // The help window, or null until a request has opened it.
    HelpWindow* window() const;

private:
    HelpWindow* ensureWindow();
    void present();

    QPointer<QWidget> m_parentWindow;
    QPointer<HelpWindow> m_window;
    QString m_collectionFile;
    Reporter m_reporter;
};

} // namespace markora
