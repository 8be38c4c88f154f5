#pragma once

#include <optional>
#include <QList>
#include <QString>

namespace markora {

// Every action of the main window, in menu order. The names are the actions' own names
// (the QAction object names); a misspelt action is a compile error, not a run-time surprise.
#define MARKORA_ACTIONS(X)                                                                         \
    X(acLogin)                                                                                     \
    X(acLogout)                                                                                    \
    X(acChangePassword)                                                                            \
    X(acStop)                                                                                      \
    X(acEditProfile)                                                                               \
    X(acDeleteProfile)                                                                             \
    X(acChangeClassIndividual)                                                                     \
    X(acChangeClassGroup)                                                                          \
    X(acEditMarkahBySubject)                                                                       \
    X(acEditMarkIndividual)                                                                        \
    X(acDeleteMarks)                                                                               \
    X(acAddSubjects)                                                                               \
    X(acDeleteSubjects)                                                                            \
    X(acProcessMarks)                                                                              \
    X(acProcessResults)                                                                            \
    X(acPrintMissingMarks)                                                                         \
    X(acPrintMarkHistory)                                                                          \
    X(acPrintSlips)                                                                                \
    X(acPrintSlipEcon)                                                                             \
    X(acPrintStudentsSubjects)                                                                     \
    X(acPrintGradesAnalysis)                                                                       \
    X(acPrintBestStudentMP)                                                                        \
    X(acPrintSubjects)                                                                             \
    X(acCetakPrestasiMarkahMPel)                                                                   \
    X(acCetakAnaSatuMP)                                                                            \
    X(acTaburanBIlA)                                                                               \
    X(acTaburanLulus)                                                                              \
    X(acTaburanGagal)                                                                              \
    X(acPrintBilGagalSatu)                                                                         \
    X(acPrintSenaraiGagalSatu)                                                                     \
    X(acPrintOverallByGender)                                                                      \
    X(acPrintSubjectsByGender)                                                                     \
    X(acPrintMarkSheet)                                                                            \
    X(acPrintTableSlips)                                                                           \
    X(acPrintEnvelopes)                                                                            \
    X(acModifySubjects)                                                                            \
    X(acModifyPositionSetting)                                                                     \
    X(acClassSetting)                                                                              \
    X(acSetGradeDescriptions)                                                                      \
    X(acCreateTest)                                                                                \
    X(acDeleteTest)                                                                                \
    X(acChangeDescription)                                                                         \
    X(acCompactDatabase)                                                                           \
    X(acImpotDataMurid)                                                                            \
    X(acCheckIntegrity)                                                                            \
    X(acManageUsers)                                                                               \
    X(acInsertLogo)                                                                                \
    X(acHelp)                                                                                      \
    X(acAbout)

enum class ActionId
{
#define MARKORA_ACTION_ENUM(name) name,
    MARKORA_ACTIONS(MARKORA_ACTION_ENUM)
#undef MARKORA_ACTION_ENUM
};

// The action's name ("acPrintSlips").
QString actionName(ActionId id);
// The action of that name; nullopt for a name no action has.
std::optional<ActionId> actionByName(const QString& name);
// Every action, in menu order.
const QList<ActionId>& allActions();

} // namespace markora
