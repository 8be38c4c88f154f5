#include "core/ActionTable.h"

namespace markora {

namespace {

using A = ActionSpec;

// A row of the table, written compactly.
A row(const char* menu, ActionId id, const char* caption, const char* hint, const char* shortcut,
      int level)
{
    A a;
    a.menu = QString::fromUtf8(menu);
    a.id = id;
    a.name = actionName(id);
    a.caption = QString::fromUtf8(caption);
    a.hint = QString::fromUtf8(hint);
    a.shortcut = QString::fromLatin1(shortcut);
    a.level = static_cast<AccessLevel>(level);
    return a;
}

A info(A a)
{
    a.refusal = A::Refusal::Information;
    return a;
}
A test(A a)
{
    a.choice = A::Choice::Test;
    return a;
}
A markScope(A a)
{
    a.scope = A::Scope::OwnClassOrPicker;
    a.choice = A::Choice::Test;
    return info(a);
}
A ownClassBelow(A a)
{
    a.scope = A::Scope::OwnClassBelowLevel;
    a.choice = A::Choice::Test;
    return a;
}
A exam(A a, A::ExamRule rule, const char* text, bool appendTest)
{
    a.examRule = rule;
    a.examRefusal = QString::fromUtf8(text);
    a.appendTest = appendTest;
    return a;
}
A report(A a, bool guard = true)
{
    a.guard = guard;
    a.choice = guard ? A::Choice::Test : A::Choice::None;
    a.toolbar = true;
    return a;
}
A availability(A a, A::Availability v)
{
    a.availability = v;
    return a;
}

const char* const level2Marks = "Tidak boleh memasukkan markah bagi\rpeperiksaan sebenar ";
const char* const structure = "Tidak dibenarkan mengubah\rstruktur fail peperiksaan sebenar";

QList<A> build()
{
    const char* S = "Sistem";
    const char* P = "Peperiksaan";
    const char* L = "Laporan";
    const char* M = "Selenggara";
    const char* B = "Bantuan";
    QList<A> t = {
        availability(row(S, ActionId::acLogin, "Login", "Login ke sistem", "Ctrl+L", 0),
                     A::Availability::LoggedOutOnly),
        row(S, ActionId::acLogout, "Logout", "Logout daripada sistem", "", 0),
        row(S, ActionId::acChangePassword, "Tukar Katalaluan", "Tukar katalaluan", "", 0),
        availability(row(S, ActionId::acStop, "Tamat", "Tamat sesi ini", "Ctrl+X", 0),
                     A::Availability::Always),

        row(P, ActionId::acEditProfile, "Edit Profil Murid", "Isi / pinda maklumat diri murid",
            "Ctrl+E", 1),
        info(row(P, ActionId::acDeleteProfile, "Hapus Profil Murid", "Hapuskan maklumat diri murid",
                 "Ctrl+D", 3)),
        row(P, ActionId::acChangeClassIndividual, "Ubah Kelas Secara Individu",
            "Ubah kelas secara individu", "", 3),
        row(P, ActionId::acChangeClassGroup, "Ubah Kelas Secara Kumpulan",
            "Ubah kelas secara berkumpulan", "", 3),
        exam(markScope(row(P, ActionId::acEditMarkahBySubject, "Isi Markah Mengikut Mata Pelajaran",
                           "Isi markah mengikut mata pelajaran", "Ctrl+M", 2)),
             A::ExamRule::BeforeGuard, level2Marks, true),
        markScope(row(P, ActionId::acEditMarkIndividual, "Isi Markah/Gred Secara Individu",
                      "Isi markah / gred secara individu", "", 2)),
        markScope(row(P, ActionId::acDeleteMarks, "Hapus Markah Murid", "Hapuskan markah", "", 2)),
        exam(test(row(P, ActionId::acAddSubjects, "Tambah Mata Pelajaran",
                      "Tambah mata pelajaran ke fail ujian", "", 4)),
             A::ExamRule::BeforeGuard, structure, false),
        exam(test(row(P, ActionId::acDeleteSubjects, "Hapus Mata Pelajaran",
                      "Hapuskan mata pelajaran daripada fail ujian", "", 4)),
             A::ExamRule::BeforeGuard, structure, false),
        exam(test(row(P, ActionId::acProcessMarks, "Proses Semula Markah ke Gred",
                      "Proses semula markah", "", 2)),
             A::ExamRule::BeforeGuard, "Tidak perlu memproses gred bagi\rpeperiksaan sebenar ",
             true),
        test(row(P, ActionId::acProcessResults, "Proses Keputusan", "Proses keputusan murid",
                 "Ctrl+K", 2)),
        test(row(P, ActionId::acPrintMissingMarks, "Semakan Markah Belum Lengkap",
                 "Cetak senarai murid yang belum diisi markah atau gred", "", 4)),
        ownClassBelow(row(P, ActionId::acPrintMarkHistory, "Sejarah Perubahan Markah",
                          "Cetak sejarah perubahan markah dan gred", "", 4)),

        report(
            row(L, ActionId::acPrintSlips, "Cetak Slip Keputusan", "Cetak slip keputusan", "", 1)),
        report(row(L, ActionId::acPrintSlipEcon, "Cetak Slip (ekonomi)",
                   "Cetak slip keputusan murid (ekonomi)", "", 1)),
        report(row(L, ActionId::acPrintStudentsSubjects, "Cetak Senarai Pencapaian Murid",
                   "Cetak senarai pencapaian murid dalam mata pelajaran", "", 1)),
        report(row(L, ActionId::acPrintGradesAnalysis, "Cetak Analisis Gred Murid",
                   "Cetak senarai nama dan analisis gred yg diperolehi", "", 1)),
        exam(report(row(L, ActionId::acPrintBestStudentMP, "Cetak Pelajar Terbaik Mata Pelajaran",
                        "Cetak pelajar terbaik dalam sesuatu mata pelajaran", "", 1)),
             A::ExamRule::AfterGuard, "Hanya pilih peperiksaan dalaman.", false),
        report(row(L, ActionId::acPrintSubjects, "Cetak Analisis Pencapaian Gred M Pelajaran",
                   "Cetak analisis pencapaian semua mata pelajaran", "", 1)),
        exam(report(row(L, ActionId::acCetakPrestasiMarkahMPel,
                        "Cetak Min Markah Keseluruhan M Pelajaran",
                        "Cetak min markah mata pelajaran", "", 1)),
             A::ExamRule::BeforeGuard, "Operasi ini tidak boleh untuk UPSR sebenar.", false),
        report(row(L, ActionId::acCetakAnaSatuMP, "Cetak Pencapaian Sesuatu M Pelajaran",
                   "Cetak analisis pencapaian sesuatu mata pelajaran", "", 1)),
        report(row(L, ActionId::acTaburanBIlA, "Mendapat Gred A",
                   "Bilangan murid mengikut bilangan gred A", "", 1)),
        report(row(L, ActionId::acTaburanLulus, "Mencapai Tahap Min",
                   "Bilangan murid mengikut pencapaian tahap minima", "", 1)),
        report(row(L, ActionId::acTaburanGagal, "Tidak Mencapai Tahap Min",
                   "Taburan murid yang tidak mencapai tahap minima", "", 1)),
        report(row(L, ActionId::acPrintBilGagalSatu, "Cetak Bilangan Murid Gagal Satu M Pelajaran",
                   "Bilangan murid yang gagal satu mata pelajaran sahaja", "", 1)),
        report(row(L, ActionId::acPrintSenaraiGagalSatu,
                   "Cetak Senarai Murid Gagal Satu M Pelajaran",
                   "Senarai murid yang gagal satu mata pelajaran sahaja", "", 1)),
        report(row(L, ActionId::acPrintOverallByGender, "Cetak Pencapaian Keseluruhan Jantina",
                   "Cetak keputusan keseluruhan mengikut jantina", "", 1)),
        report(row(L, ActionId::acPrintSubjectsByGender, "Cetak Pencapaian Mata Pelajaran Jantina",
                   "Cetak pencapaian mata pelajaran mengikut jantina", "", 1)),
        report(
            row(L, ActionId::acPrintMarkSheet, "Cetak Borang Markah", "Cetak borang markah", "", 1),
            false),
        report(row(L, ActionId::acPrintTableSlips, "Cetak Label Meja",
                   "Cetak label meja peperiksaan", "", 1),
               false),
        report(row(L, ActionId::acPrintEnvelopes, "Cetak Sampul Alamat Waris",
                   "Cetak sampul beralamat waris", "", 1),
               false),

        row(M, ActionId::acModifySubjects, "Selenggara Mata Pelajaran",
            "Setting mata pelajaran dan skema gred", "Ctrl+S", 4),
        row(M, ActionId::acModifyPositionSetting, "Set Kaedah Mencari Kedudukan",
            "Setting kaedah mencari kedudukan", "", 4),
        row(M, ActionId::acClassSetting, "Set Nama Kelas", "Setting kod dan nama kelas", "", 4),
        exam(row(M, ActionId::acSetGradeDescriptions, "Set Keterangan Gred", "Set keterangan gred",
                 "", 4),
             A::ExamRule::BeforeGuard, "Pilih peringkat UPSR sahaja.", false),
        row(M, ActionId::acCreateTest, "Bina Fail Ujian Baru", "Bina fail ujian baru", "", 4),
        test(row(M, ActionId::acDeleteTest, "Hapuskan Fail Ujian", "Hapuskan fail ujian", "", 4)),
        row(M, ActionId::acChangeDescription, "Ubah Keterangan Ujian", "Ubah keterangan ujian", "",
            4),
        row(M, ActionId::acCompactDatabase, "Compact Database", "Compact database", "", 5),
        row(M, ActionId::acImpotDataMurid, "Impot Data Murid", "Impot data murid", "", 5),
        row(M, ActionId::acCheckIntegrity, "Semak Integriti Data", "", "", 5),
        row(M, ActionId::acManageUsers, "Urus Akaun Pengguna", "Uruskan akaun pengguna", "Ctrl+U",
            5),
        row(M, ActionId::acInsertLogo, "Masukkan Logo Sekolah", "", "", 5),

        availability(row(B, ActionId::acHelp, "Kandungan Bantuan", "Kandungan bantuan", "F1", 0),
                     A::Availability::Always),
        availability(
            row(B, ActionId::acAbout, "Mengenai Markora..", "Mengenai perisian ini", "", 0),
            A::Availability::Always),
    };
    for (A& a : t) {
        if (a.id == ActionId::acSetGradeDescriptions)
            a.choice = A::Choice::ExamLevel;
        if (a.id == ActionId::acTaburanBIlA || a.id == ActionId::acTaburanLulus ||
            a.id == ActionId::acTaburanGagal) {
            a.distribution = true;
            a.toolbar = false;
        }
    }
    return t;
}

ActionTable::MenuItem item(ActionId id)
{
    return {ActionTable::MenuItem::Kind::Action, actionName(id), {}};
}
ActionTable::MenuItem separator()
{
    return {ActionTable::MenuItem::Kind::Separator, {}, {}};
}

} // namespace

const QList<ActionSpec>& ActionTable::actions()
{
    static const QList<ActionSpec> table = build();
    return table;
}

const ActionSpec& ActionTable::find(ActionId id)
{
    for (const ActionSpec& a : actions())
        if (a.id == id)
            return a;
    Q_UNREACHABLE(); // every action has its row: the table is built from the same list
}

const ActionSpec* ActionTable::find(const QString& name)
{
    for (const ActionSpec& a : actions())
        if (a.name == name)
            return &a;
    return nullptr;
}

const QList<ActionTable::Menu>& ActionTable::menus()
{
    using K = MenuItem::Kind;
    static const QList<Menu> list = {
        {QStringLiteral("Sistem"),
         {item(ActionId::acLogin), item(ActionId::acLogout), separator(),
          item(ActionId::acChangePassword), separator(), item(ActionId::acStop)}},
        {QStringLiteral("Peperiksaan"),
         {item(ActionId::acEditProfile), item(ActionId::acDeleteProfile),
          item(ActionId::acChangeClassIndividual), item(ActionId::acChangeClassGroup), separator(),
          item(ActionId::acEditMarkahBySubject), item(ActionId::acEditMarkIndividual),
          item(ActionId::acDeleteMarks), separator(), item(ActionId::acAddSubjects),
          item(ActionId::acDeleteSubjects), separator(), item(ActionId::acProcessMarks),
          item(ActionId::acProcessResults), item(ActionId::acPrintMissingMarks),
          item(ActionId::acPrintMarkHistory)}},
        {QStringLiteral("Laporan"),
         {item(ActionId::acPrintSlips),
          item(ActionId::acPrintSlipEcon),
          item(ActionId::acPrintStudentsSubjects),
          item(ActionId::acPrintGradesAnalysis),
          item(ActionId::acPrintBestStudentMP),
          separator(),
          item(ActionId::acPrintSubjects),
          item(ActionId::acCetakPrestasiMarkahMPel),
          item(ActionId::acCetakAnaSatuMP),
          {K::SubmenuStart, distributionCaption(), distributionHint()},
          item(ActionId::acTaburanBIlA),
          item(ActionId::acTaburanLulus),
          item(ActionId::acTaburanGagal),
          {K::SubmenuEnd, {}, {}},
          separator(),
          item(ActionId::acPrintBilGagalSatu),
          item(ActionId::acPrintSenaraiGagalSatu),
          item(ActionId::acPrintOverallByGender),
          item(ActionId::acPrintSubjectsByGender),
          separator(),
          item(ActionId::acPrintMarkSheet),
          item(ActionId::acPrintTableSlips),
          item(ActionId::acPrintEnvelopes)}},
        {QStringLiteral("Selenggara"),
         {item(ActionId::acModifySubjects), item(ActionId::acModifyPositionSetting),
          item(ActionId::acClassSetting), item(ActionId::acSetGradeDescriptions), separator(),
          item(ActionId::acCreateTest), item(ActionId::acDeleteTest),
          item(ActionId::acChangeDescription), separator(), item(ActionId::acCompactDatabase),
          item(ActionId::acImpotDataMurid), item(ActionId::acCheckIntegrity), separator(),
          item(ActionId::acManageUsers), separator(), item(ActionId::acInsertLogo)}},
        {QStringLiteral("Bantuan"), {item(ActionId::acHelp), separator(), item(ActionId::acAbout)}},
    };
    return list;
}

const QStringList& ActionTable::toolbar()
{
    static const QStringList list = {
        actionName(ActionId::acPrintSlips),
        actionName(ActionId::acPrintSlipEcon),
        actionName(ActionId::acPrintStudentsSubjects),
        actionName(ActionId::acPrintGradesAnalysis),
        actionName(ActionId::acPrintBestStudentMP),
        QStringLiteral("|"),
        actionName(ActionId::acPrintSubjects),
        actionName(ActionId::acCetakPrestasiMarkahMPel),
        actionName(ActionId::acCetakAnaSatuMP),
        distributionButton(),
        QStringLiteral("|"),
        actionName(ActionId::acPrintBilGagalSatu),
        actionName(ActionId::acPrintSenaraiGagalSatu),
        actionName(ActionId::acPrintOverallByGender),
        actionName(ActionId::acPrintSubjectsByGender),
        QStringLiteral("|"),
        actionName(ActionId::acPrintMarkSheet),
        actionName(ActionId::acPrintTableSlips),
        actionName(ActionId::acPrintEnvelopes),
    };
    return list;
}

bool ActionTable::enabled(const ActionSpec& actionRow, bool loggedIn)
{
    switch (actionRow.availability) {
    case ActionSpec::Availability::LoggedOutOnly:
        return !loggedIn;
    case ActionSpec::Availability::Always:
        return true;
    case ActionSpec::Availability::LoggedIn:
        return loggedIn;
    }
    return false;
}

} // namespace markora
