#include "reports/Expression.h"

#include "reports/DisplayFormat.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <functional>

namespace markora::reports {

// ---------------------------------------------------------------- tokens

namespace {

enum class Tok
{
    Number,
    String,
    Name,
    Ident,
    Op,
    LBracket,
    RBracket,
    LParen,
    RParen,
    Comma,
    Dot,
    End
};

struct Token
{
    Tok type = Tok::End;
    QString text; // identifier, name, string, operator
    QVariant number;
    int pos = 0;
};

bool identStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}
bool identPart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('#');
}

bool tokenize(const QString& s, QVector<Token>& out, QString* error)
{
    int i = 0;
    const int n = int(s.size());
    while (i < n) {
        const QChar c = s.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token t;
        t.pos = i;
        if (c.isDigit()) {
            int j = i;
            while (j < n && s.at(j).isDigit())
                ++j;
            bool isReal = false;
            if (j + 1 < n && s.at(j) == QLatin1Char('.') && s.at(j + 1).isDigit()) {
                isReal = true;
                ++j;
                while (j < n && s.at(j).isDigit())
                    ++j;
            }
            const QString digits = s.mid(i, j - i);
            t.type = Tok::Number;
            if (isReal)
                t.number = QLocale::c().toDouble(digits);
            else {
                bool ok = false;
                const qlonglong v = digits.toLongLong(&ok);
                t.number = ok ? QVariant(v) : QVariant(QLocale::c().toDouble(digits));
            }
            i = j;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const QChar q = c;
            QString text;
            int j = i + 1;
            bool closed = false;
            while (j < n) {
                if (s.at(j) == q) {
                    if (j + 1 < n && s.at(j + 1) == q) { // doubled quote inside
                        text += q;
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                text += s.at(j++);
            }
            if (!closed) {
                *error = QStringLiteral("tanda petikan tidak ditutup");
                return false;
            }
            t.type = q == QLatin1Char('\'') ? Tok::String : Tok::Name;
            t.text = text;
            i = j;
        } else if (identStart(c)) {
            int j = i + 1;
            while (j < n && identPart(s.at(j)))
                ++j;
            t.type = Tok::Ident;
            t.text = s.mid(i, j - i);
            i = j;
        } else {
            ++i;
            switch (c.unicode()) {
            case '[':
                t.type = Tok::LBracket;
                break;
            case ']':
                t.type = Tok::RBracket;
                break;
            case '(':
                t.type = Tok::LParen;
                break;
            case ')':
                t.type = Tok::RParen;
                break;
            case ',':
                t.type = Tok::Comma;
                break;
            case '.':
                t.type = Tok::Dot;
                break;
            case '+':
            case '-':
            case '*':
            case '/':
            case '=':
                t.type = Tok::Op;
                t.text = c;
                break;
            case '<':
                t.type = Tok::Op;
                if (i < n && (s.at(i) == QLatin1Char('>') || s.at(i) == QLatin1Char('='))) {
                    t.text = s.mid(i - 1, 2);
                    ++i;
                } else
                    t.text = QStringLiteral("<");
                break;
            case '>':
                t.type = Tok::Op;
                if (i < n && s.at(i) == QLatin1Char('=')) {
                    t.text = QStringLiteral(">=");
                    ++i;
                } else
                    t.text = QStringLiteral(">");
                break;
            default:
                *error = QStringLiteral("aksara tidak dikenali '%1'").arg(c);
                return false;
            }
        }
        out.push_back(t);
    }
    Token end;
    end.pos = n;
    out.push_back(end);
    return true;
}

} // namespace

// ---------------------------------------------------------------- nodes

class ExprNode
{
public:
    virtual ~ExprNode() = default;
    virtual QVariant eval(const EvalScope& scope) const = 0;
};

namespace {

using NodePtr = std::unique_ptr<ExprNode>;
using Args = std::vector<NodePtr>;

class LiteralNode : public ExprNode
{
public:
    explicit LiteralNode(QVariant v) : m_value(std::move(v)) {}
    QVariant eval(const EvalScope&) const override { return m_value; }

private:
    QVariant m_value;
};

class RefNode : public ExprNode
{
public:
    explicit RefNode(QString name) : m_name(std::move(name)) {}
    QVariant eval(const EvalScope& scope) const override
    {
        bool found = false;
        return scope.value(m_name, &found);
    }

private:
    QString m_name;
};

class LinkRefNode : public ExprNode
{
public:
    LinkRefNode(QString link, QString name) : m_link(std::move(link)), m_name(std::move(name)) {}
    QVariant eval(const EvalScope& scope) const override
    {
        bool found = false;
        return scope.linkValue(m_link, m_name, &found);
    }

private:
    QString m_link, m_name;
};

class NotNode : public ExprNode
{
public:
    explicit NotNode(NodePtr c) : m_child(std::move(c)) {}
    QVariant eval(const EvalScope& scope) const override
    {
        return !value::toBool(m_child->eval(scope));
    }

private:
    NodePtr m_child;
};

class NegNode : public ExprNode
{
public:
    explicit NegNode(NodePtr c) : m_child(std::move(c)) {}
    QVariant eval(const EvalScope& scope) const override
    {
        const QVariant v = m_child->eval(scope);
        const auto d = value::toNumber(v);
        if (!d)
            return {};
        if (value::isIntegerType(v) || (v.typeId() == QMetaType::QString && *d == std::trunc(*d) &&
                                        !v.toString().contains(QLatin1Char('.'))))
            return QVariant(qlonglong(-*d));
        return QVariant(-*d);
    }

private:
    NodePtr m_child;
};

enum class Op
{
    Add,
    Sub,
    Mul,
    Div,
    IntDiv,
    Mod,
    Eq,
    Ne,
    Lt,
    Gt,
    Le,
    Ge,
    And,
    Or
};

bool integral(const QVariant& v, double d)
{
    if (value::isIntegerType(v))
        return true;
    if (v.typeId() == QMetaType::QString)
        return d == std::trunc(d) && std::fabs(d) < 9e15 &&
               !v.toString().contains(QLatin1Char('.')) && !v.toString().contains(QLatin1Char(','));
    return false;
}

QVariant numberResult(double d, bool asInteger)
{
    if (asInteger && std::fabs(d) < 9e15)
        return QVariant(qlonglong(d));
    return QVariant(d);
}

// Comparison: two values that both read as numbers compare as numbers; two texts compare as
// text (exact, by character code); a number against a text that is not a number, or anything
// against an empty value, is not comparable: only <> holds.
std::optional<int> compareValues(const QVariant& a, const QVariant& b)
{
    const auto na = value::toNumber(a);
    const auto nb = value::toNumber(b);
    if (na && nb)
        return *na < *nb ? -1 : (*na > *nb ? 1 : 0);
    if (a.isNull() && b.isNull())
        return 0;
    const bool aNum = value::isNumberType(a), bNum = value::isNumberType(b);
    if (aNum || bNum)
        return std::nullopt;
    if (a.isNull() != b.isNull()) {
        // An empty value equals empty text, and sorts before any other text.
        const QString other = value::toText(a.isNull() ? b : a);
        if (other.isEmpty())
            return 0;
        return a.isNull() ? -1 : 1;
    }
    const QString ta = value::toText(a), tb = value::toText(b);
    const int c = QString::compare(ta, tb, Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

class BinaryNode : public ExprNode
{
public:
    BinaryNode(Op op, NodePtr l, NodePtr r) : m_op(op), m_left(std::move(l)), m_right(std::move(r))
    {
    }

    QVariant eval(const EvalScope& scope) const override
    {
        if (m_op == Op::And)
            return value::toBool(m_left->eval(scope)) && value::toBool(m_right->eval(scope));
        if (m_op == Op::Or)
            return value::toBool(m_left->eval(scope)) || value::toBool(m_right->eval(scope));
        const QVariant a = m_left->eval(scope);
        const QVariant b = m_right->eval(scope);
        switch (m_op) {
        case Op::Add:
            return add(a, b);
        case Op::Sub:
        case Op::Mul:
        case Op::Div:
        case Op::IntDiv:
        case Op::Mod:
            return arithmetic(a, b);
        default:
            break;
        }
        const auto c = compareValues(a, b);
        switch (m_op) {
        case Op::Eq:
            return c && *c == 0;
        case Op::Ne:
            return !c || *c != 0;
        case Op::Lt:
            return c && *c < 0;
        case Op::Gt:
            return c && *c > 0;
        case Op::Le:
            return c && *c <= 0;
        case Op::Ge:
            return c && *c >= 0;
        default:
            return {};
        }
    }

private:
    // + adds two numbers, or a number and a text that reads as one; otherwise it joins texts.
    QVariant add(const QVariant& a, const QVariant& b) const
    {
        const bool aNum = value::isNumberType(a), bNum = value::isNumberType(b);
        const auto na = value::toNumber(a), nb = value::toNumber(b);
        if ((aNum || bNum) && (na || a.isNull()) && (nb || b.isNull())) {
            if (a.isNull() && b.isNull())
                return {};
            const double x = na.value_or(0), y = nb.value_or(0);
            const bool ints = (a.isNull() || integral(a, x)) && (b.isNull() || integral(b, y));
            return numberResult(x + y, ints);
        }
        if (a.isNull() && b.isNull())
            return {};
        return value::toText(a) + value::toText(b);
    }

    QVariant arithmetic(const QVariant& a, const QVariant& b) const
    {
        const auto na = value::toNumber(a), nb = value::toNumber(b);
        if (!na && !nb)
            return {};
        const double x = na.value_or(0), y = nb.value_or(0);
        const bool ints = integral(a, x) && integral(b, y);
        switch (m_op) {
        case Op::Sub:
            return numberResult(x - y, ints);
        case Op::Mul:
            return numberResult(x * y, ints);
        case Op::Div:
            if (y == 0)
                return {};
            return QVariant(x / y);
        case Op::IntDiv:
            if (std::trunc(y) == 0)
                return {};
            return QVariant(qlonglong(std::trunc(x) / std::trunc(y)));
        case Op::Mod:
            if (qlonglong(std::trunc(y)) == 0)
                return {};
            return QVariant(qlonglong(std::trunc(x)) % qlonglong(std::trunc(y)));
        default:
            return {};
        }
    }

    Op m_op;
    NodePtr m_left, m_right;
};

// ---------------------------------------------------------------- functions

using Fn = std::function<QVariant(const Args&, const EvalScope&)>;

struct FunctionSpec
{
    int minArgs;
    int maxArgs;
    Fn fn;
};

QString textArg(const Args& a, int i, const EvalScope& s)
{
    return value::toText(a[i]->eval(s));
}
double numArg(const Args& a, int i, const EvalScope& s)
{
    return value::toNumber(a[i]->eval(s)).value_or(0);
}

QVariant numberOut(double d)
{
    return numberResult(d, d == std::trunc(d));
}

const QHash<QString, FunctionSpec>& functions()
{
    static const QHash<QString, FunctionSpec> table = [] {
        QHash<QString, FunctionSpec> t;
        // copy(s, start, count): count characters from the start-th (first is 1).
        t.insert(QStringLiteral("copy"), {3, 3, [](const Args& a, const EvalScope& s) -> QVariant {
                                              const QString text = textArg(a, 0, s);
                                              qlonglong start = qlonglong(numArg(a, 1, s));
                                              const qlonglong count = qlonglong(numArg(a, 2, s));
                                              if (start < 1)
                                                  start = 1;
                                              if (count <= 0 || start > text.size())
                                                  return QString();
                                              return text.mid(start - 1, count);
                                          }});
        const Fn length = [](const Args& a, const EvalScope& s) -> QVariant {
            return qlonglong(textArg(a, 0, s).size());
        };
        t.insert(QStringLiteral("length"), {1, 1, length});
        t.insert(QStringLiteral("len"), {1, 1, length});
        t.insert(QStringLiteral("trim"), {1, 1, [](const Args& a, const EvalScope& s) -> QVariant {
                                              return textArg(a, 0, s).trimmed();
                                          }});
        t.insert(QStringLiteral("trimleft"),
                 {1, 1, [](const Args& a, const EvalScope& s) -> QVariant {
                      QString x = textArg(a, 0, s);
                      int i = 0;
                      while (i < x.size() && x.at(i).isSpace())
                          ++i;
                      return x.mid(i);
                  }});
        t.insert(QStringLiteral("trimright"),
                 {1, 1, [](const Args& a, const EvalScope& s) -> QVariant {
                      QString x = textArg(a, 0, s);
                      while (!x.isEmpty() && x.back().isSpace())
                          x.chop(1);
                      return x;
                  }});
        const Fn upper = [](const Args& a, const EvalScope& s) -> QVariant {
            return textArg(a, 0, s).toUpper();
        };
        const Fn lower = [](const Args& a, const EvalScope& s) -> QVariant {
            return textArg(a, 0, s).toLower();
        };
        t.insert(QStringLiteral("upper"), {1, 1, upper});
        t.insert(QStringLiteral("uppercase"), {1, 1, upper});
        t.insert(QStringLiteral("lower"), {1, 1, lower});
        t.insert(QStringLiteral("lowercase"), {1, 1, lower});
        t.insert(QStringLiteral("pos"), {2, 2, [](const Args& a, const EvalScope& s) -> QVariant {
                                             const QString sub = textArg(a, 0, s);
                                             if (sub.isEmpty())
                                                 return qlonglong(0);
                                             return qlonglong(textArg(a, 1, s).indexOf(sub) + 1);
                                         }});
        t.insert(QStringLiteral("iif"), {3, 3, [](const Args& a, const EvalScope& s) -> QVariant {
                                             return value::toBool(a[0]->eval(s)) ? a[1]->eval(s)
                                                                                 : a[2]->eval(s);
                                         }});
        const Fn str = [](const Args& a, const EvalScope& s) -> QVariant {
            return textArg(a, 0, s);
        };
        t.insert(QStringLiteral("str"), {1, 1, str});
        t.insert(QStringLiteral("inttostr"), {1, 1, str});
        t.insert(QStringLiteral("floattostr"), {1, 1, str});
        const Fn val = [](const Args& a, const EvalScope& s) -> QVariant {
            const QVariant v = a[0]->eval(s);
            return numberOut(value::toNumber(v).value_or(0));
        };
        t.insert(QStringLiteral("val"), {1, 1, val});
        t.insert(QStringLiteral("strtofloat"), {1, 1, val});
        t.insert(QStringLiteral("strtoint"),
                 {1, 1, [](const Args& a, const EvalScope& s) -> QVariant {
                      return qlonglong(std::trunc(numArg(a, 0, s)));
                  }});
        t.insert(QStringLiteral("int"), {1, 1, [](const Args& a, const EvalScope& s) -> QVariant {
                                             return qlonglong(std::trunc(numArg(a, 0, s)));
                                         }});
        t.insert(QStringLiteral("frac"), {1, 1, [](const Args& a, const EvalScope& s) -> QVariant {
                                              const double d = numArg(a, 0, s);
                                              return d - std::trunc(d);
                                          }});
        t.insert(QStringLiteral("round"), {1, 2, [](const Args& a, const EvalScope& s) -> QVariant {
                                               const double d = numArg(a, 0, s);
                                               const int places =
                                                   a.size() > 1 ? int(numArg(a, 1, s)) : 0;
                                               if (places <= 0)
                                                   return qlonglong(std::round(d));
                                               const double f = std::pow(10.0, places);
                                               return std::round(d * f) / f;
                                           }});
        t.insert(QStringLiteral("abs"), {1, 1, [](const Args& a, const EvalScope& s) -> QVariant {
                                             return numberOut(std::fabs(numArg(a, 0, s)));
                                         }});
        t.insert(QStringLiteral("min"),
                 {2, 2, [](const Args& a, const EvalScope& s) -> QVariant {
                      return numberOut(std::min(numArg(a, 0, s), numArg(a, 1, s)));
                  }});
        t.insert(QStringLiteral("max"),
                 {2, 2, [](const Args& a, const EvalScope& s) -> QVariant {
                      return numberOut(std::max(numArg(a, 0, s), numArg(a, 1, s)));
                  }});
        t.insert(QStringLiteral("formatfloat"),
                 {2, 2, [](const Args& a, const EvalScope& s) -> QVariant {
                      const QString fmt = textArg(a, 0, s);
                      const QVariant v = a[1]->eval(s);
                      const auto formatted = DisplayFormat(fmt).apply(v);
                      return formatted ? *formatted : value::toText(v);
                  }});
        t.insert(QStringLiteral("formatdatetime"),
                 {2, 2, [](const Args& a, const EvalScope& s) -> QVariant {
                      const QString fmt = textArg(a, 0, s);
                      const QVariant v = a[1]->eval(s);
                      const auto formatted = DisplayFormat(fmt).apply(v);
                      return formatted ? *formatted : value::toText(v);
                  }});
        t.insert(QStringLiteral("date"), {0, 0, [](const Args&, const EvalScope&) -> QVariant {
                                              return QDate::currentDate();
                                          }});
        t.insert(QStringLiteral("time"), {0, 0, [](const Args&, const EvalScope&) -> QVariant {
                                              return QTime::currentTime();
                                          }});
        t.insert(QStringLiteral("now"), {0, 0, [](const Args&, const EvalScope&) -> QVariant {
                                             return QDateTime::currentDateTime();
                                         }});
        t.insert(QStringLiteral("isempty"),
                 {1, 1, [](const Args& a, const EvalScope& s) -> QVariant {
                      return value::toText(a[0]->eval(s)).trimmed().isEmpty();
                  }});
        return t;
    }();
    return table;
}

class CallNode : public ExprNode
{
public:
    CallNode(const FunctionSpec* fn, Args args) : m_fn(fn), m_args(std::move(args)) {}
    QVariant eval(const EvalScope& scope) const override { return m_fn->fn(m_args, scope); }

private:
    const FunctionSpec* m_fn;
    Args m_args;
};

// ---------------------------------------------------------------- parser

class Parser
{
public:
    Parser(const QVector<Token>& t) : m_t(t) {}

    NodePtr parseAll(QString* error)
    {
        NodePtr n = parseOr();
        if (n && peek().type != Tok::End)
            fail(QStringLiteral("teks berlebihan selepas ungkapan"));
        if (!m_error.isEmpty()) {
            *error = m_error;
            return nullptr;
        }
        return n;
    }

private:
    const Token& peek() const { return m_t.at(m_i); }
    const Token& take() { return m_t.at(m_i++); }
    bool isOp(const char* op) const
    {
        return peek().type == Tok::Op && peek().text == QLatin1String(op);
    }
    bool isKeyword(const char* kw) const
    {
        return peek().type == Tok::Ident &&
               peek().text.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0;
    }
    NodePtr fail(const QString& what)
    {
        if (m_error.isEmpty())
            m_error = QStringLiteral("%1 (kedudukan %2)").arg(what).arg(peek().pos + 1);
        return nullptr;
    }
    bool ok() const { return m_error.isEmpty(); }

    NodePtr parseOr()
    {
        NodePtr l = parseAnd();
        while (ok() && isKeyword("or")) {
            take();
            NodePtr r = parseAnd();
            if (!r)
                return nullptr;
            l = std::make_unique<BinaryNode>(Op::Or, std::move(l), std::move(r));
        }
        return l;
    }

    NodePtr parseAnd()
    {
        NodePtr l = parseNot();
        while (ok() && isKeyword("and")) {
            take();
            NodePtr r = parseNot();
            if (!r)
                return nullptr;
            l = std::make_unique<BinaryNode>(Op::And, std::move(l), std::move(r));
        }
        return l;
    }

    NodePtr parseNot()
    {
        if (isKeyword("not")) {
            take();
            NodePtr c = parseNot();
            if (!c)
                return nullptr;
            return std::make_unique<NotNode>(std::move(c));
        }
        return parseCompare();
    }

    NodePtr parseCompare()
    {
        NodePtr l = parseAdd();
        if (!l)
            return nullptr;
        static const QHash<QString, Op> ops = {
            {QStringLiteral("="), Op::Eq},  {QStringLiteral("<>"), Op::Ne},
            {QStringLiteral("<"), Op::Lt},  {QStringLiteral(">"), Op::Gt},
            {QStringLiteral("<="), Op::Le}, {QStringLiteral(">="), Op::Ge}};
        if (peek().type == Tok::Op && ops.contains(peek().text)) {
            const Op op = ops.value(take().text);
            NodePtr r = parseAdd();
            if (!r)
                return nullptr;
            return std::make_unique<BinaryNode>(op, std::move(l), std::move(r));
        }
        return l;
    }

    NodePtr parseAdd()
    {
        NodePtr l = parseMul();
        while (l && (isOp("+") || isOp("-"))) {
            const Op op = take().text == QLatin1String("+") ? Op::Add : Op::Sub;
            NodePtr r = parseMul();
            if (!r)
                return nullptr;
            l = std::make_unique<BinaryNode>(op, std::move(l), std::move(r));
        }
        return l;
    }

    NodePtr parseMul()
    {
        NodePtr l = parseUnary();
        while (l && (isOp("*") || isOp("/") || isKeyword("div") || isKeyword("mod"))) {
            const Token& t = take();
            Op op = Op::Mul;
            if (t.text == QLatin1String("/"))
                op = Op::Div;
            else if (t.type == Tok::Ident)
                op = t.text.compare(QLatin1String("div"), Qt::CaseInsensitive) == 0 ? Op::IntDiv
                                                                                    : Op::Mod;
            NodePtr r = parseUnary();
            if (!r)
                return nullptr;
            l = std::make_unique<BinaryNode>(op, std::move(l), std::move(r));
        }
        return l;
    }

    NodePtr parseUnary()
    {
        if (isOp("-")) {
            take();
            NodePtr c = parseUnary();
            if (!c)
                return nullptr;
            return std::make_unique<NegNode>(std::move(c));
        }
        if (isOp("+")) {
            take();
            return parseUnary();
        }
        return parsePrimary();
    }

    NodePtr parsePrimary()
    {
        const Token& t = peek();
        switch (t.type) {
        case Tok::Number:
            take();
            return std::make_unique<LiteralNode>(t.number);
        case Tok::String:
            take();
            return std::make_unique<LiteralNode>(QVariant(t.text));
        case Tok::Name:
            take();
            return std::make_unique<RefNode>(t.text);
        case Tok::LBracket:
        case Tok::LParen: {
            const Tok close = t.type == Tok::LBracket ? Tok::RBracket : Tok::RParen;
            take();
            NodePtr inner = parseOr();
            if (!inner)
                return nullptr;
            if (peek().type != close)
                return fail(close == Tok::RBracket ? QStringLiteral("']' tiada")
                                                   : QStringLiteral("')' tiada"));
            take();
            return inner;
        }
        case Tok::Ident: {
            const QString name = take().text;
            if (peek().type == Tok::LParen) {
                const auto& fns = functions();
                const auto it = fns.constFind(name.toLower());
                if (it == fns.constEnd())
                    return fail(QStringLiteral("fungsi tidak dikenali '%1'").arg(name));
                take();
                Args args;
                if (peek().type != Tok::RParen) {
                    for (;;) {
                        NodePtr a = parseOr();
                        if (!a)
                            return nullptr;
                        args.push_back(std::move(a));
                        if (peek().type == Tok::Comma) {
                            take();
                            continue;
                        }
                        break;
                    }
                }
                if (peek().type != Tok::RParen)
                    return fail(QStringLiteral("')' tiada"));
                take();
                if (int(args.size()) < it->minArgs || int(args.size()) > it->maxArgs)
                    return fail(QStringLiteral("bilangan hujah salah untuk '%1'").arg(name));
                return std::make_unique<CallNode>(&it.value(), std::move(args));
            }
            if (peek().type == Tok::Dot) {
                take();
                const Token& f = peek();
                if (f.type != Tok::Name && f.type != Tok::Ident)
                    return fail(QStringLiteral("nama medan tiada selepas '.'"));
                take();
                return std::make_unique<LinkRefNode>(name, f.text);
            }
            return std::make_unique<RefNode>(name);
        }
        case Tok::End:
            return fail(QStringLiteral("ungkapan tidak lengkap"));
        default:
            return fail(QStringLiteral("tidak dijangka di sini"));
        }
    }

    const QVector<Token>& m_t;
    int m_i = 0;
    QString m_error;
};

} // namespace

// ---------------------------------------------------------------- Expression

Expression::Expression() = default;
Expression::~Expression() = default;

std::shared_ptr<const Expression> Expression::compile(const QString& text, QString* error)
{
    QString err;
    QVector<Token> tokens;
    if (!tokenize(text, tokens, &err)) {
        if (error)
            *error = err;
        return nullptr;
    }
    Parser p(tokens);
    NodePtr root = p.parseAll(&err);
    if (!root) {
        if (error)
            *error = err;
        return nullptr;
    }
    auto e = std::make_shared<Expression>();
    e->m_text = text;
    e->m_root = std::move(root);
    return e;
}

QVariant Expression::evaluate(const EvalScope& scope) const
{
    return m_root->eval(scope);
}

// ---------------------------------------------------------------- TextLine

std::optional<TextLine> TextLine::parse(const QString& line, QString* error)
{
    TextLine out;
    QString literal;
    const int n = int(line.size());
    int i = 0;
    while (i < n) {
        const QChar c = line.at(i);
        if (c != QLatin1Char('[')) {
            literal += c;
            ++i;
            continue;
        }
        // Find the bracket that closes this one, passing over nested brackets and quotes.
        int depth = 0;
        int j = i;
        QChar quote;
        for (; j < n; ++j) {
            const QChar d = line.at(j);
            if (!quote.isNull()) {
                if (d == quote)
                    quote = QChar();
                continue;
            }
            if (d == QLatin1Char('\'') || d == QLatin1Char('"'))
                quote = d;
            else if (d == QLatin1Char('['))
                ++depth;
            else if (d == QLatin1Char(']') && --depth == 0)
                break;
        }
        if (j >= n) {
            if (error)
                *error = quote.isNull()
                             ? QStringLiteral("'[' tanpa ']' dalam \"%1\"").arg(line)
                             : QStringLiteral("tanda petikan tidak ditutup dalam \"%1\"").arg(line);
            return std::nullopt;
        }
        const QString inner = line.mid(i + 1, j - i - 1);
        QString err;
        auto expr = Expression::compile(inner, &err);
        if (!expr) {
            if (error)
                *error = QStringLiteral("[%1]: %2").arg(inner, err);
            return std::nullopt;
        }
        if (!literal.isEmpty()) {
            out.m_segments.push_back({literal, nullptr});
            literal.clear();
        }
        out.m_segments.push_back({QString(), std::move(expr)});
        i = j + 1;
    }
    if (!literal.isEmpty())
        out.m_segments.push_back({literal, nullptr});
    return out;
}

TextLine TextLine::literal(const QString& line)
{
    TextLine out;
    if (!line.isEmpty())
        out.m_segments.push_back(Segment{line, nullptr});
    return out;
}

} // namespace markora::reports
