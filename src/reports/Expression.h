#pragma once

#include "reports/Values.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>
#include <optional>

namespace markora::reports {

// What an expression reads while it is evaluated: fields of the current records, values the
// program set for the run, and the page and line numbers.
class EvalScope
{
public:
    virtual ~EvalScope() = default;
    // A name in an expression ([Gred], ["Gred"]): a field of the current detail record, then
    // of the master record, then a value the program set, then a built-in name. `found` tells
    // whether anything had the name; an unknown name evaluates to an empty value.
    virtual QVariant value(const QString& name, bool* found) const = 0;
    // A name qualified by its dataset link: [frDBDataSet1."NamaMurid"].
    virtual QVariant linkValue(const QString& link, const QString& name, bool* found) const = 0;
};

class ExprNode;

// A compiled expression: parse once, evaluate per record. Syntax (see docs/report-templates.md):
//   literals 12, 1.5, 'text' ('' inside for a quote); field names Gred, "Gred", [Gred],
//   Link."Field"; operators + - * / div mod, = <> < > <= >=, and or not; parentheses and
//   square brackets group; functions name(args).
class Expression
{
public:
    Expression();
    ~Expression();
    Expression(const Expression&) = delete;
    Expression& operator=(const Expression&) = delete;

    // nullptr and an error text (Malay) for a broken expression.
    static std::shared_ptr<const Expression> compile(const QString& text, QString* error);

    QVariant evaluate(const EvalScope& scope) const;
    const QString& text() const { return m_text; }

private:
    QString m_text;
    std::unique_ptr<ExprNode> m_root;
};

// One line of a text object: literal pieces and [expressions].
class TextLine
{
public:
    struct Segment
    {
        QString literal;                        // when expr is null
        std::shared_ptr<const Expression> expr; // the text inside the outer brackets
    };

    static std::optional<TextLine> parse(const QString& line, QString* error);
    // A line shown exactly as written: brackets in it are text, not expressions.
    static TextLine literal(const QString& line);

    const QVector<Segment>& segments() const { return m_segments; }
    bool isSingleExpression() const { return m_segments.size() == 1 && m_segments.at(0).expr; }

private:
    QVector<Segment> m_segments;
};

} // namespace markora::reports
