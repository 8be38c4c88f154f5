#include "results/RankingSettingEditor.h"

#include "core/Messenger.h"
#include "core/ScopedTransaction.h"
#include "data/ResultStateStore.h"
#include "data/SubjectStore.h"
#include "results/Ranking.h"

namespace markora {

bool RankingSettingEditor::isHeading(const QString& item)
{
    return item.startsWith(QStringLiteral("//"));
}

QString RankingSettingEditor::reminderMessage()
{
    return QStringLiteral("PERHATIAN: Jika anda membuat perubahan setting\r"
                          "kaedah mencari kedudukan, anda perlu memproses\r"
                          "semula keputusan murid untuk mengemaskini kedudukan.");
}

RankingSettingEditor::RankingSettingEditor(const std::optional<RankingSetting>& stored,
                                           const QList<Subject>& subjects)
{
    m_available << availableHeading();
    m_chosen << chosenHeading();
    if (stored) {
        for (const QString& criterion : stored->criteria) {
            if (!criterion.isEmpty())
                m_chosen << criterion;
        }
        for (const QString& name : rankingcriteria::names()) {
            if (!m_chosen.contains(name))
                m_available << name;
        }
    }

    m_compulsoryChoices << noCompulsorySubject();
    m_compulsoryCodes << QString();
    for (const Subject& subject : subjects) {
        m_compulsoryChoices << subject.kod + QStringLiteral(" - ") + subject.nama;
        m_compulsoryCodes << subject.kod;
    }
    m_registeredSubjects = int(subjects.size());
    const QString code =
        stored && stored->compulsorySubject ? stored->compulsorySubject->trimmed() : QString();
    if (!code.isEmpty()) {
        m_compulsoryIndex = int(m_compulsoryCodes.indexOf(code));
        if (m_compulsoryIndex < 0) {
            // A code no longer in the register stays chosen until the user changes it.
            m_compulsoryChoices << code;
            m_compulsoryCodes << code;
            m_compulsoryIndex = int(m_compulsoryCodes.size()) - 1;
        }
    }
}

RankingSettingEditor RankingSettingEditor::load(Tdata& data, Messenger& messenger)
{
    const std::optional<RankingSetting> stored = RankingStore::read(data);
    if (!stored)
        messenger.error(readFailedMessage());
    const std::optional<QList<Subject>> subjects = SubjectStore::all(data);
    return RankingSettingEditor(stored, subjects.value_or(QList<Subject>()));
}

RankingSettingEditor::AddOutcome RankingSettingEditor::add(int& selected)
{
    if (selected < 0 || selected >= m_available.size())
        return AddOutcome::NothingSelected;
    if (isHeading(m_available[selected]))
        return AddOutcome::Heading;
    m_chosen << m_available.takeAt(selected);
    if (selected >= m_available.size())
        selected = int(m_available.size()) - 1;
    return AddOutcome::Added;
}

void RankingSettingEditor::reset()
{
    m_available = QStringList{resetAvailableHeading()} + rankingcriteria::names();
    m_chosen = QStringList{chosenHeading()};
}

QString RankingSettingEditor::unknownCriterionMessage(const QString& name)
{
    return QStringLiteral("Kaedah kedudukan tidak dikenali: %1 (pilihan: %2).")
        .arg(name, rankingcriteria::names().join(QStringLiteral(", ")));
}

QString RankingSettingEditor::repeatedCriterionMessage(const QString& name)
{
    return QStringLiteral("Kaedah kedudukan %1 dipilih lebih daripada sekali.").arg(name);
}

QString RankingSettingEditor::tooManyCriteriaMessage()
{
    return QStringLiteral("Paling banyak %1 kaedah kedudukan boleh dipilih.")
        .arg(RankingSetting::criterionCount);
}

QString RankingSettingEditor::unknownSubjectMessage(const QString& code)
{
    return QStringLiteral("Mata pelajaran %1 tiada dalam database.").arg(code);
}

QString RankingSettingEditor::chooseByName(const QStringList& names)
{
    if (names.size() > RankingSetting::criterionCount)
        return tooManyCriteriaMessage();
    const QStringList available = m_available;
    const QStringList chosen = m_chosen;
    auto refuse = [&](const QString& message) {
        m_available = available;
        m_chosen = chosen;
        return message;
    };
    reset();
    for (const QString& typed : names) {
        const QString name = typed.trimmed();
        const std::optional<RankingCriterion> criterion = rankingcriteria::fromName(name);
        if (!criterion)
            return refuse(unknownCriterionMessage(name));
        int selected = int(m_available.indexOf(rankingcriteria::name(*criterion)));
        if (selected < 0)
            return refuse(repeatedCriterionMessage(rankingcriteria::name(*criterion)));
        if (add(selected) != AddOutcome::Added)
            return refuse(unknownCriterionMessage(name));
    }
    return {};
}

QString RankingSettingEditor::chooseCompulsoryCode(const std::optional<QString>& code)
{
    if (!code) {
        m_compulsoryIndex = 0;
        return {};
    }
    const QString wanted = code->trimmed();
    // The subjects stand right after "(Tiada)"; a kept code after them is not offered here.
    for (int i = 1; i <= m_registeredSubjects; ++i) {
        if (m_compulsoryCodes.at(i) == wanted) {
            m_compulsoryIndex = i;
            return {};
        }
    }
    return unknownSubjectMessage(wanted);
}

void RankingSettingEditor::setCompulsoryIndex(int index)
{
    if (index >= 0 && index < m_compulsoryChoices.size())
        m_compulsoryIndex = index;
}

RankingSetting RankingSettingEditor::setting() const
{
    RankingSetting setting;
    int position = 0;
    for (const QString& item : m_chosen) {
        if (isHeading(item))
            continue;
        if (position == RankingSetting::criterionCount)
            break;
        setting.criteria[size_t(position++)] = item;
    }
    const QString code = m_compulsoryCodes.value(m_compulsoryIndex);
    if (!code.isEmpty())
        setting.compulsorySubject = code;
    return setting;
}

bool RankingSettingEditor::store(Tdata& data, const RankingSetting& setting, Messenger& messenger,
                                 const QString& login)
{
    bool stored = false;
    {
        ScopedTransaction transaction(data);
        stored = transaction.begin();
        const std::optional<RankingSetting> was =
            stored ? RankingStore::read(data) : std::optional<RankingSetting>();
        stored = was && RankingStore::writeCriteria(data, setting.criteria) &&
                 RankingStore::writeCompulsorySubject(data, setting.compulsorySubject);
        if (stored && (was->criteria != setting.criteria ||
                       was->compulsorySubject != setting.compulsorySubject))
            stored = ResultStateStore::markOutOfDateOfLevel(data, ExamLevel::SchoolTest, login,
                                                            ResultStateStore::rankingReason());
        stored = stored && transaction.commit();
    }
    if (!stored)
        messenger.error(storeFailedMessage());
    messenger.information(reminderMessage());
    return stored;
}

} // namespace markora
