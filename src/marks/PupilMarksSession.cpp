#include "marks/PupilMarksSession.h"

#include "core/Messenger.h"

namespace markora {

PupilMarksSession::PupilMarksSession(const DataSet& pupils,
                                     const QHash<QString, QString>& subjectNames,
                                     PupilSubjectBuffer& buffer, Rows& rows, Messenger& messenger)
    : m_pupils(pupils), m_subjectNames(subjectNames), m_buffer(buffer), m_rows(rows),
      m_messenger(messenger)
{
}

void PupilMarksSession::start()
{
    if (count() > 0)
        load(0);
}

void PupilMarksSession::load(int index)
{
    m_current = index;
    const qint64 id = m_pupils.value(index, QStringLiteral("ID")).toLongLong();
    const std::optional<DataSet> row = m_rows.load(id);
    m_buffer.clear();
    if (!row)
        return;
    for (const QString& message : m_buffer.load(*row, m_subjectNames))
        m_messenger.error(message);
}

bool PupilMarksSession::saveCurrent()
{
    if (m_current < 0)
        return true;
    if (m_buffer.kind() == PupilSubjectBuffer::Kind::Marks) {
        const QString message = m_buffer.finishEditing();
        if (!message.isEmpty()) {
            m_messenger.error(message);
            return false;
        }
    }
    if (m_buffer.rowCount() == 0)
        return true; // a test without subjects: nothing to write
    const qint64 id = m_pupils.value(m_current, QStringLiteral("ID")).toLongLong();
    if (const auto failed = m_rows.save(id, m_buffer.kind(), m_buffer.entries())) {
        m_messenger.error(*failed);
        return false;
    }
    return true;
}

bool PupilMarksSession::moveTo(int index)
{
    if (index < 0 || index >= count())
        return false;
    if (!saveCurrent())
        return false;
    load(index);
    return true;
}

bool PupilMarksSession::finish()
{
    if (!saveCurrent())
        return false;
    // The list moves on to the next pupil, whom nobody edits: there is nothing to load.
    return true;
}

int PupilMarksSession::firstMatch(const QString& text) const
{
    for (int r = 0; r < count(); ++r)
        if (m_pupils.text(r, QStringLiteral("NamaMurid")).startsWith(text, Qt::CaseInsensitive))
            return r;
    return -1;
}

} // namespace markora
