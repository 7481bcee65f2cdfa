// Every Swedish text that the code hands to Translate as a literal must have
// its entry in the delivered lang.sav, and so must the window titles, frame
// captions and control captions written as literals in the windows that
// TranslateForm translates when they load; the delivered file must keep the form the
// programs read: Windows-1252, CR LF, the heading, the language names.

#include "platform/core/Cp1252.h"
#include "platform/core/ProgramFolder.h"
#include "shared/core/modLang.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <optional>

namespace {

const QString kSourceDir = QStringLiteral(KLUBBIX_SOURCE_DIR);
const QString kDeliveredFolder = kSourceDir + QStringLiteral("/resources");
const QStringList kScannedFolders{"shared", "klubbix", "customer", "display", "webpublish", "documents", "dbmove",
                                   "platform"};
const QSet<QString> kTranslateFunctions{"Translate", "TranslateCompanion"};
// Wrappers that turn a literal into a string without changing it.
const QSet<QString> kLiteralWrappers{"QStringLiteral", "QString", "QLatin1String", "QLatin1StringView",
                                     "QStringView", "u", "fromUtf8", "fromLatin1"};

struct Token {
    enum Kind { Identifier, Literal, Punctuation } kind;
    QString text; // identifier, decoded literal or the punctuation character
    int line;
};

// Reads one escape sequence after a backslash at text[i]; i ends on its last character.
QString Unescape(const QString &text, qsizetype &i)
{
    const QChar c = text[++i];
    auto hexRun = [&](int maxDigits) {
        qsizetype j = i + 1;
        while (j < text.size() && j - i - 1 < maxDigits && isxdigit(text[j].unicode()))
            ++j;
        const uint value = text.mid(i + 1, j - i - 1).toUInt(nullptr, 16);
        i = j - 1;
        return value;
    };
    switch (c.unicode()) {
    case 'n': return QStringLiteral("\n");
    case 't': return QStringLiteral("\t");
    case 'r': return QStringLiteral("\r");
    case 'a': return QStringLiteral("\a");
    case 'b': return QStringLiteral("\b");
    case 'f': return QStringLiteral("\f");
    case 'v': return QStringLiteral("\v");
    case 'x': return QString(QChar(char16_t(hexRun(4))));
    case 'u': {
        const char32_t code = hexRun(4);
        return QString::fromUcs4(&code, 1);
    }
    case 'U': {
        const char32_t code = hexRun(8);
        return QString::fromUcs4(&code, 1);
    }
    default:
        if (c >= u'0' && c <= u'7') {
            uint value = 0;
            qsizetype j = i;
            while (j < text.size() && j < i + 3 && text[j] >= u'0' && text[j] <= u'7')
                value = value * 8 + (text[j++].unicode() - '0');
            i = j - 1;
            return QString(QChar(char16_t(value)));
        }
        return QString(c); // \\ \" \' \?
    }
}

// Splits C++ source into identifiers, string literals (decoded) and single
// punctuation characters, skipping comments, character literals and the
// preprocessor's line continuations.
QList<Token> Tokenize(const QString &text)
{
    QList<Token> tokens;
    int line = 1;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\n') {
            ++line;
        } else if (c.isSpace()) {
        } else if (c == u'/' && i + 1 < n && text[i + 1] == u'/') {
            while (i + 1 < n && text[i + 1] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && text[i + 1] == u'*') {
            const qsizetype end = text.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            line += int(QStringView(text).sliced(i, stop - i).count(u'\n'));
            i = stop - 1;
        } else if (c == u'"' || c == u'\'') {
            QString value;
            qsizetype j = i + 1;
            for (; j < n && text[j] != c; ++j) {
                if (text[j] == u'\\')
                    value += Unescape(text, j);
                else
                    value += text[j];
            }
            if (c == u'"')
                tokens.append({Token::Literal, value, line});
            i = j;
        } else if (c.isLetterOrNumber() || c == u'_') {
            // Identifiers and numbers (with digit separators, 1'000).
            qsizetype j = i;
            while (j < n && (text[j].isLetterOrNumber() || text[j] == u'_' || (c.isDigit() && text[j] == u'\'')))
                ++j;
            const QString word = text.mid(i, j - i);
            i = j - 1;
            const bool beforeQuote = j < n && text[j] == u'"';
            if (beforeQuote && (word == u"R" || word == u"uR" || word == u"u8R" || word == u"UR" || word == u"LR")) {
                // Raw literal R"delim( ... )delim"
                const qsizetype open = text.indexOf(u'(', j + 1);
                const QString closing = u')' + text.mid(j + 1, open - j - 1) + u'"';
                const qsizetype end = text.indexOf(closing, open + 1);
                const QString body = text.mid(open + 1, end - open - 1);
                tokens.append({Token::Literal, body, line});
                line += int(body.count(u'\n'));
                i = end + closing.size() - 1;
            } else if (!(beforeQuote && (word == u"u" || word == u"u8" || word == u"U" || word == u"L"))) {
                // (an encoding prefix belongs to the literal that follows it)
                tokens.append({Token::Identifier, word, line});
            }
        } else {
            tokens.append({Token::Punctuation, QString(c), line});
        }
    }
    return tokens;
}

bool IsPunctuation(const QList<Token> &tokens, qsizetype i, QChar c)
{
    return i < tokens.size() && tokens[i].kind == Token::Punctuation && tokens[i].text == c;
}

// A literal, possibly split in adjacent pieces and wrapped ("a" "b",
// QStringLiteral("a"), QString(u"a")), starting at tokens[j]. On success j
// ends after it.
std::optional<Token> LiteralExpression(const QList<Token> &tokens, qsizetype &j)
{
    qsizetype k = j;
    int wrappers = 0;
    for (;;) {
        // QString::fromUtf8("...") and QString::fromLatin1("...") too.
        if (k + 4 < tokens.size() && tokens[k].text == u"QString" && IsPunctuation(tokens, k + 1, u':')
            && IsPunctuation(tokens, k + 2, u':') && kLiteralWrappers.contains(tokens[k + 3].text)
            && IsPunctuation(tokens, k + 4, u'(')) {
            k += 5;
        } else if (k + 1 < tokens.size() && tokens[k].kind == Token::Identifier
                   && kLiteralWrappers.contains(tokens[k].text) && IsPunctuation(tokens, k + 1, u'(')) {
            k += 2;
        } else {
            break;
        }
        ++wrappers;
    }
    if (k >= tokens.size() || tokens[k].kind != Token::Literal)
        return std::nullopt;
    Token literal{Token::Literal, QString(), tokens[k].line};
    while (k < tokens.size() && tokens[k].kind == Token::Literal)
        literal.text += tokens[k++].text;
    for (int w = 0; w < wrappers; ++w)
        if (!IsPunctuation(tokens, k++, u')'))
            return std::nullopt;
    j = k;
    return literal;
}

// The texts passed as whole literals to one of the translate functions:
// Translate("..."), Translate(u"..."), Translate(QStringLiteral("..." "...")),
// and both branches of Translate(condition ? "..." : "...").
QList<Token> TranslatedLiterals(const QList<Token> &tokens)
{
    QList<Token> found;
    for (qsizetype i = 0; i + 2 < tokens.size(); ++i) {
        if (tokens[i].kind != Token::Identifier || !kTranslateFunctions.contains(tokens[i].text)
            || !IsPunctuation(tokens, i + 1, u'('))
            continue;
        qsizetype j = i + 2;
        if (const auto literal = LiteralExpression(tokens, j); literal && IsPunctuation(tokens, j, u')')) {
            found.append(*literal);
            continue;
        }
        // The first "?" outside brackets within the argument.
        int depth = 0;
        for (j = i + 2; j < tokens.size(); ++j) {
            if (tokens[j].kind != Token::Punctuation)
                continue;
            const QChar c = tokens[j].text[0];
            if (c == u'(' || c == u'[' || c == u'{')
                ++depth;
            else if ((c == u')' || c == u']' || c == u'}') && depth-- == 0)
                break;
            else if (depth == 0 && (c == u',' || c == u';'))
                break;
            else if (depth == 0 && c == u'?')
                break;
        }
        if (!IsPunctuation(tokens, j, u'?'))
            continue;
        ++j;
        const auto yes = LiteralExpression(tokens, j);
        if (!yes || !IsPunctuation(tokens, j++, u':'))
            continue;
        const auto no = LiteralExpression(tokens, j);
        if (no && IsPunctuation(tokens, j, u')'))
            found << *yes << *no;
    }
    return found;
}

// Window titles and frame captions written as whole literals:
// setWindowTitle("...") and QGroupBox("...", ...).
QList<Token> CaptionLiterals(const QList<Token> &tokens)
{
    QList<Token> found;
    for (qsizetype i = 0; i + 2 < tokens.size(); ++i) {
        if (tokens[i].kind != Token::Identifier || !IsPunctuation(tokens, i + 1, u'('))
            continue;
        const bool title = tokens[i].text == u"setWindowTitle";
        const bool frame = tokens[i].text == u"QGroupBox";
        if (!title && !frame)
            continue;
        qsizetype j = i + 2;
        const auto literal = LiteralExpression(tokens, j);
        if (literal && (IsPunctuation(tokens, j, u')') || (frame && IsPunctuation(tokens, j, u','))))
            found.append(*literal);
    }
    return found;
}

// The arguments of the call whose opening bracket is tokens[open]: the
// token range [first, end) of each argument at the call's own level.
QList<std::pair<qsizetype, qsizetype>> CallArguments(const QList<Token> &tokens, qsizetype open)
{
    QList<std::pair<qsizetype, qsizetype>> arguments;
    int depth = 0;
    qsizetype start = open + 1;
    for (qsizetype j = open + 1; j < tokens.size(); ++j) {
        if (tokens[j].kind != Token::Punctuation)
            continue;
        const QChar c = tokens[j].text[0];
        if (c == u'(' || c == u'[' || c == u'{') {
            ++depth;
        } else if (c == u')' || c == u']' || c == u'}') {
            if (depth-- == 0) {
                if (j > start)
                    arguments.append({start, j});
                break;
            }
        } else if (c == u',' && depth == 0) {
            arguments.append({start, j});
            start = j + 1;
        }
    }
    return arguments;
}

// The argument [first, end) when it is one whole literal.
std::optional<Token> WholeLiteral(const QList<Token> &tokens, std::pair<qsizetype, qsizetype> argument)
{
    qsizetype j = argument.first;
    const auto literal = LiteralExpression(tokens, j);
    return literal && j == argument.second ? literal : std::nullopt;
}

// Controls that TranslateForm rewrites, built with their text as the first
// constructor argument: new QLabel("...", parent).
const QSet<QString> kCaptionedControls{"QLabel",      "QPushButton", "QCheckBox", "QRadioButton", "QToolButton",
                                       "QAction",     "QMenu",       "ClickLabel", "QCommandLinkButton"};
// Types a window's own control-making helper returns.
const QSet<QString> kControlTypes = kCaptionedControls + QSet<QString>{"QGroupBox", "QAbstractButton", "QWidget",
                                                                        "WindowBanner"};
// Parameters of such a helper that carry a caption.
const QSet<QString> kCaptionParameters{"text", "caption", "title", "heading", "stepLabel"};
// Calls whose first literal argument is a caption: menu entries, tab texts,
// texts set on a control.
const QSet<QString> kCaptionCalls{"addAction", "addMenu", "addTab", "insertTab", "setTabText", "setText", "setTitle"};

// Whether the body opening at tokens[open] ("{") makes a control: new
// QRadioButton(...), or a call of a New... helper.
bool MakesAControl(const QList<Token> &tokens, qsizetype open)
{
    int depth = 0;
    for (qsizetype j = open; j < tokens.size(); ++j) {
        if (IsPunctuation(tokens, j, u'{'))
            ++depth;
        else if (IsPunctuation(tokens, j, u'}') && --depth == 0)
            return false;
        else if (tokens[j].kind == Token::Identifier && j > 0 && tokens[j - 1].text == u"new"
                 && kControlTypes.contains(tokens[j].text))
            return true;
        else if (tokens[j].kind == Token::Identifier && tokens[j].text.startsWith(u"New")
                 && IsPunctuation(tokens, j + 1, u'('))
            return true;
    }
    return false;
}

// The helpers of one source file that build a control from a caption (QLabel
// *NewCaption(QWidget *parent, const char *name, const char *text), or a
// window's local auto radio = [this](const char *name, const char *text)
// {...}): by name, the positions of their caption parameters.
using CaptionHelperMap = QMap<QString, QSet<qsizetype>>;
CaptionHelperMap CaptionHelpers(const QList<Token> &tokens)
{
    CaptionHelperMap helpers;
    {
        for (qsizetype i = 0; i + 3 < tokens.size(); ++i) {
            if (tokens[i].kind != Token::Identifier)
                continue;
            qsizetype k = i + 1;  // the helper's name
            qsizetype open = -1;  // the bracket opening its parameters
            if (tokens[i].text == u"auto" && tokens[k].kind == Token::Identifier && IsPunctuation(tokens, k + 1, u'=')
                && IsPunctuation(tokens, k + 2, u'[')) {
                // A window's local helper: auto radio = [this](const char *name, const char *text) {...}
                qsizetype j = k + 3;
                while (j < tokens.size() && !IsPunctuation(tokens, j, u']'))
                    ++j;
                if (!IsPunctuation(tokens, j + 1, u'('))
                    continue;
                open = j + 1;
            } else if (kControlTypes.contains(tokens[i].text)) {
                if (IsPunctuation(tokens, k, u'*'))
                    ++k;
                if (k + 1 >= tokens.size() || tokens[k].kind != Token::Identifier
                    || !IsPunctuation(tokens, k + 1, u'('))
                    continue;
                open = k + 1;
            } else {
                continue;
            }
            const auto parameters = CallArguments(tokens, open);
            if (tokens[i].text == u"auto") {
                // A local helper counts only when it makes a control; a
                // message's helper takes texts too.
                const qsizetype close = parameters.isEmpty() ? open + 1 : parameters.last().second;
                if (!IsPunctuation(tokens, close + 1, u'{') || !MakesAControl(tokens, close + 1))
                    continue;
            }
            QSet<qsizetype> captions;
            for (qsizetype p = 0; p < parameters.size(); ++p) {
                // The parameter's name: its last identifier before a default value.
                QString name;
                for (qsizetype t = parameters[p].first; t < parameters[p].second && !IsPunctuation(tokens, t, u'=');
                     ++t)
                    if (tokens[t].kind == Token::Identifier)
                        name = tokens[t].text;
                if (kCaptionParameters.contains(name) && parameters[p].second - parameters[p].first > 1)
                    captions.insert(p);
            }
            if (!captions.isEmpty())
                helpers[tokens[k].text] += captions;
        }
    }
    return helpers;
}

// Captions a window keeps in a table of its own, one row per control:
// struct Button { int index; const char *caption; ... }; const Button
// buttons[] = {{1, "Avsluta", ...}, ...}. The literals in the caption (or
// text) field of every row.
QList<Token> TableCaptions(const QList<Token> &tokens)
{
    // The tables' row types: by name, the position of their caption field.
    QMap<QString, qsizetype> rowTypes;
    for (qsizetype i = 0; i + 2 < tokens.size(); ++i) {
        if (tokens[i].text != u"struct" || tokens[i + 1].kind != Token::Identifier || !IsPunctuation(tokens, i + 2, u'{'))
            continue;
        qsizetype field = 0;
        QString last;
        for (qsizetype j = i + 3; j < tokens.size() && !IsPunctuation(tokens, j, u'}'); ++j) {
            if (tokens[j].kind == Token::Identifier)
                last = tokens[j].text;
            else if (IsPunctuation(tokens, j, u';')) {
                if (last == u"caption" || last == u"text")
                    rowTypes.insert(tokens[i + 1].text, field);
                ++field;
            }
        }
    }
    QList<Token> found;
    for (qsizetype i = 0; i + 4 < tokens.size(); ++i) {
        const auto type = rowTypes.constFind(tokens[i].text);
        if (type == rowTypes.cend() || tokens[i + 1].kind != Token::Identifier || !IsPunctuation(tokens, i + 2, u'['))
            continue;
        qsizetype j = i + 3;
        while (j < tokens.size() && !IsPunctuation(tokens, j, u'='))
            ++j;
        if (!IsPunctuation(tokens, j + 1, u'{'))
            continue;
        // Each row is one braced list inside the table's braces.
        for (const auto &row : CallArguments(tokens, j + 1)) {
            if (!IsPunctuation(tokens, row.first, u'{'))
                continue;
            const auto fields = CallArguments(tokens, row.first);
            if (*type < fields.size())
                if (const auto literal = WholeLiteral(tokens, fields[*type]))
                    found.append(*literal);
        }
    }
    return found;
}

// Captions of labels, buttons, check boxes, radio buttons, tabs and menu
// entries written as whole literals: new QLabel("..."), addAction("..."),
// addTab(page, "..."), setText("...") and the window helpers' caption
// arguments.
QList<Token> ControlLiterals(const QList<Token> &tokens, const CaptionHelperMap &helpers)
{
    QList<Token> found;
    for (qsizetype i = 0; i + 2 < tokens.size(); ++i) {
        if (tokens[i].kind != Token::Identifier || !IsPunctuation(tokens, i + 1, u'('))
            continue;
        const QString &callee = tokens[i].text;
        const auto arguments = CallArguments(tokens, i + 1);
        if (kCaptionedControls.contains(callee) && i > 0 && tokens[i - 1].text == u"new") {
            if (!arguments.isEmpty())
                if (const auto literal = WholeLiteral(tokens, arguments.first()))
                    found.append(*literal);
        } else if (kCaptionCalls.contains(callee)) {
            for (const auto &argument : arguments)
                if (const auto literal = WholeLiteral(tokens, argument)) {
                    found.append(*literal);
                    break;
                }
        } else if (const auto helper = helpers.constFind(callee); helper != helpers.cend()) {
            QList<qsizetype> positions = helper->values();
            std::sort(positions.begin(), positions.end());
            for (const qsizetype p : std::as_const(positions))
                if (p < arguments.size())
                    if (const auto literal = WholeLiteral(tokens, arguments[p]))
                        found.append(*literal);
        }
    }
    return found;
}

bool CallsTranslateForm(const QList<Token> &tokens)
{
    for (qsizetype i = 0; i + 1 < tokens.size(); ++i)
        if (tokens[i].kind == Token::Identifier && tokens[i].text == u"TranslateForm"
            && IsPunctuation(tokens, i + 1, u'('))
            return true;
    return false;
}

// Captions that read the same in every language (names, a placeholder, the
// designs' English sample and status texts) or that a window sets only after
// TranslateForm has run. A text without a letter (a number, a sign) is never
// looked up either.
const QSet<QString> kCaptionsShownAsWritten{"...",
                                            "HTML",
                                            "Pageron",
                                            "Pageron 4(4)",
                                            "PAGERON BROWSER",
                                            "Working...",
                                            "Kvarnsoft",
                                            "Microsoft Excel",
                                            "Connection",
                                            "Connection:",
                                            "Edit",
                                            "This is text on row 1...........                          "
                                            "This is text on row 2..........."};

bool HasLetter(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); });
}

// The scanned sources, tokenized, by their path below the source folder.
QMap<QString, QList<Token>> SourceTokens()
{
    QMap<QString, QList<Token>> sources;
    for (const QString &folder : kScannedFolders) {
        QDirIterator it(kSourceDir + u'/' + folder, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                qFatal("cannot read %s", qPrintable(path));
            sources.insert(path.mid(kSourceDir.size() + 1), Tokenize(QString::fromUtf8(file.readAll())));
        }
    }
    return sources;
}

// The window a source file belongs to: its folder and the file name up to
// the first "_" or "." (frmInstallningar_commands.cpp is frmInstallningar's).
QString WindowOf(const QString &relative)
{
    const qsizetype slash = relative.lastIndexOf(u'/');
    const QString name = relative.mid(slash + 1);
    qsizetype end = name.indexOf(u'_');
    if (end < 0)
        end = name.indexOf(u'.');
    return relative.left(slash + 1) + name.left(end);
}

QByteArray DeliveredBytes()
{
    QFile file(kDeliveredFolder + QStringLiteral("/lang.sav"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringView TrimBlanks(QStringView text)
{
    while (text.startsWith(u' '))
        text = text.sliced(1);
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

// Whether the loaded table has an entry for the text, by Translate's rule.
bool HasEntry(const QString &text)
{
    for (const TranslationRow &row : gblTranslationTable)
        if (TrimBlanks(row[0]) == text)
            return !TrimBlanks(row[1]).isEmpty(); // the first match wins
    return false;
}

} // namespace

class LangCoverageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scannerFindsEachLiteralForm()
    {
        const QString source = QStringLiteral(
            "MsgBox(Translate(QStringLiteral(\"Fel \" \"två\")), x);\n"
            "Translate(u\"Stäng\"); Translate(\"Säg \\\"hej\\\"\\n\\u00e5\");\n"
            "// Translate(\"I en kommentar\")\n"
            "/* Translate(\"Blockkommentar\") */ TranslateCompanion(QString(\"Kund\"));\n"
            "Translate(\"Version \" + v); Translate(text); Translate(R\"(Rå)\");\n"
            "QString Translate(const QString &text);\n"
            "Translate(paid == QLatin1String(\"Ja\") ? QStringLiteral(\"Ja\") : u\"Nej\");\n"
            "Translate(f(a, b) ? \"Ja\" : x);\n");
        QStringList texts;
        for (const Token &token : TranslatedLiterals(Tokenize(source)))
            texts << token.text + u'@' + QString::number(token.line);
        QCOMPARE(texts, QStringList({"Fel två@1", "Stäng@2", "Säg \"hej\"\nå@2", "Kund@4", "Rå@5", "Ja@7", "Nej@7"}));

        const QString captions = QStringLiteral(
            "setWindowTitle(QStringLiteral(\"Inställningar\"));\n"
            "auto *frame = new QGroupBox(QStringLiteral(\"Intervall\"), this);\n"
            "setWindowTitle(title); new QGroupBox(this); setWindowTitle(\"Steg \" + n);\n"
            "// setWindowTitle(\"I en kommentar\")\n");
        texts.clear();
        for (const Token &token : CaptionLiterals(Tokenize(captions)))
            texts << token.text + u'@' + QString::number(token.line);
        QCOMPARE(texts, QStringList({"Inställningar@1", "Intervall@2"}));
        QVERIFY(CallsTranslateForm(Tokenize(QStringLiteral("void Form_Load() { TranslateForm(this); }"))));
        QVERIFY(!CallsTranslateForm(Tokenize(QStringLiteral("// TranslateForm(this)\nx = \"TranslateForm(\";"))));
        QCOMPARE(WindowOf("klubbix/settings/frmInstallningar_commands.cpp"), QString("klubbix/settings/frmInstallningar"));
        QCOMPARE(WindowOf("customer/frmRedigeraKund.h"), QString("customer/frmRedigeraKund"));
    }

    void scannerFindsControlCaptions()
    {
        const QString helpers = QStringLiteral(
            "QLabel *NewCaption(QWidget *parent, const char *name, const char *text);\n"
            "QCheckBox *check(QWidget *parent, const QString &caption, bool ticked = false) { return nullptr; }\n"
            "WindowBanner NewBanner(QWidget *p, const char *a, const char *title, const char *b, const char *text);\n"
            "QLabel *label = NewCaption(this, \"Label1\", \"Rubrik\");\n"
            "auto radio = [this](const char *name, const char *text) { return new QRadioButton(text, this); };\n"
            "auto fail = [&](const QString &why) { return false; };\n");
        const auto found = CaptionHelpers(Tokenize(helpers));
        QCOMPARE(found.value("NewCaption"), QSet<qsizetype>({2}));
        QCOMPARE(found.value("check"), QSet<qsizetype>({1}));
        QCOMPARE(found.value("NewBanner"), QSet<qsizetype>({2, 4}));
        QCOMPARE(found.value("radio"), QSet<qsizetype>({1}));
        QVERIFY(!found.contains("label"));
        QVERIFY(!found.contains("fail"));

        const QString window = QStringLiteral(
            "auto *a = new QLabel(QStringLiteral(\"Url\"), this); new QPushButton(\"Infoga\", this);\n"
            "new QRadioButton(QString::fromUtf8(\"Kontant\"), frame); new QLabel(this); new QLabel(name, this);\n"
            "menu->addAction(icon, QStringLiteral(\"Öppna\"), this, slot); bar->addMenu(u\"&Arkiv\");\n"
            "tabs->addTab(page, QStringLiteral(\"Allmänt\")); Label3->setText(\"Summa\"); box->setText(value);\n"
            "NewCaption(this, \"Label2\", \"Kort\"); NewBanner(this, \"L1\", \"Titel\", \"L2\", \"Text\");\n"
            "check(this, QStringLiteral(\"Konto\"), f(1, 2)); NewCaption(this, \"Label4\", name);\n"
            "radio(\"optCheck\", \"Check\");\n");
        QStringList texts;
        for (const Token &token : ControlLiterals(Tokenize(window), found))
            texts << token.text + u'@' + QString::number(token.line);
        const QString table = QStringLiteral(
            "struct Button {\n int index;\n const char *caption;\n QStyle::StandardPixmap icon; };\n"
            "const Button buttons[] = {\n {1, \"Avsluta\", QStyle::SP_DialogCloseButton},\n"
            " {2, QT_TR_NOOP(\"x\"), icon}, {3, \"Nytt Objekt\", f(1, 2)}};\n");
        QStringList rows;
        for (const Token &token : TableCaptions(Tokenize(table)))
            rows << token.text + u'@' + QString::number(token.line);
        QCOMPARE(rows, QStringList({"Avsluta@6", "Nytt Objekt@7"}));

        QCOMPARE(texts, QStringList({"Url@1", "Infoga@1", "Kontant@2", "Öppna@3", "&Arkiv@3", "Allmänt@4",
                                     "Summa@4", "Kort@5", "Titel@5", "Text@5", "Konto@6", "Check@7"}));
    }

    void deliveredFileHasItsForm()
    {
        const QByteArray bytes = DeliveredBytes();
        QVERIFY2(!bytes.isEmpty(), "resources/lang.sav is missing or empty");
        QVERIFY2(bytes.endsWith("\r\n"), "the last line must end with CR LF");
        QCOMPARE(bytes.count('\r'), bytes.count('\n'));
        QCOMPARE(bytes.count("\r\n"), bytes.count('\n'));
        // Bytes that Windows-1252 leaves unassigned, and UTF-8 lead bytes of
        // å ä ö Å Ä Ö (C3), which show the file was saved in the wrong code page.
        for (const char bad : {'\x81', '\x8D', '\x8F', '\x90', '\x9D', '\xC3'})
            QVERIFY2(!bytes.contains(bad), qPrintable(QString("byte %1 in lang.sav").arg(uchar(bad), 0, 16)));

        const QStringList lines = FromCp1252(bytes).split(QStringLiteral("\r\n"));
        QVERIFY(lines.size() > 3);
        QVERIFY(!lines[0].isEmpty());
        QCOMPARE(lines[1], QString("Svenska#*#English"));

        QSet<QString> sources;
        QStringList faults;
        for (qsizetype i = 2; i < lines.size() - 1; ++i) {
            const QStringList cells = lines[i].split(QStringLiteral("#*#"));
            const QString where = QString("line %1: ").arg(i + 1);
            if (cells.size() != 2 || cells[0].trimmed().isEmpty() || cells[1].trimmed().isEmpty())
                faults << where + "needs a source text and its English text: " + lines[i];
            else if (cells[0] != cells[0].trimmed() || cells[1] != cells[1].trimmed())
                faults << where + "blanks round a cell: " + lines[i];
            else if (sources.contains(cells[0]))
                faults << where + "repeats an earlier source text, which wins: " + cells[0];
            sources.insert(cells[0]);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    void everyTranslatedLiteralHasAnEntry()
    {
        QList<PlacedText> texts;
        for (auto it = sources_.cbegin(); it != sources_.cend(); ++it)
            for (const Token &literal : TranslatedLiterals(it.value()))
                texts.append({literal.text, it.key() + u':' + QString::number(literal.line)});
        qInfo("%d translated literals in the sources", int(texts.size()));
        verifyEntries(texts);
    }

    // TranslateForm translates a window's title, frame captions and the texts
    // of its labels, buttons, check boxes, radio buttons, tabs and menu
    // entries when it loads: the literal ones of every window that calls it
    // need entries.
    void everyCaptionOfATranslatedWindowHasAnEntry()
    {
        // Helpers declared in a header serve every file; those of a source
        // file serve that file alone (two windows may each have a button()).
        CaptionHelperMap shared;
        for (auto it = sources_.cbegin(); it != sources_.cend(); ++it)
            if (it.key().endsWith(u".h"))
                shared.insert(CaptionHelpers(it.value()));
        QSet<QString> translatedWindows;
        for (auto it = sources_.cbegin(); it != sources_.cend(); ++it)
            if (CallsTranslateForm(it.value()))
                translatedWindows.insert(WindowOf(it.key()));
        QList<PlacedText> texts;
        for (auto it = sources_.cbegin(); it != sources_.cend(); ++it) {
            if (!translatedWindows.contains(WindowOf(it.key())))
                continue;
            CaptionHelperMap helpers = shared;
            helpers.insert(CaptionHelpers(it.value()));
            QList<Token> literals = CaptionLiterals(it.value());
            // A control's text is looked up without the blanks at its ends.
            for (Token literal : ControlLiterals(it.value(), helpers) + TableCaptions(it.value())) {
                literal.text = TrimBlanks(literal.text).toString();
                literals.append(literal);
            }
            for (const Token &literal : std::as_const(literals))
                if (!kCaptionsShownAsWritten.contains(literal.text) && HasLetter(literal.text))
                    texts.append({literal.text, it.key() + u':' + QString::number(literal.line)});
        }
        qInfo("%d literal captions in %d translated windows", int(texts.size()), int(translatedWindows.size()));
        QVERIFY(!texts.isEmpty());
        verifyEntries(texts);
    }

private:
    struct PlacedText {
        QString text;
        QString place; // file:line
    };

    QMap<QString, QList<Token>> sources_;

    // Every text has its entry in the delivered table.
    static void verifyEntries(const QList<PlacedText> &texts)
    {
        QMap<QString, QString> missing; // text -> first place it is used
        for (const PlacedText &t : texts) {
            // A text with blanks at either end or a line break can never
            // match an entry (source cells are compared trimmed and hold no
            // line ends): it always shows as written.
            if (t.text.isEmpty() || t.text.startsWith(u' ') || t.text.endsWith(u' ') || t.text.contains(u'\r')
                || t.text.contains(u'\n')) {
                qInfo("never translated, shown as written: %s \"%s\"", qPrintable(t.place), qPrintable(t.text));
                continue;
            }
            if (!HasEntry(t.text) && !missing.contains(t.text))
                missing.insert(t.text, t.place);
        }
        for (auto it = missing.cbegin(); it != missing.cend(); ++it)
            qWarning("lang.sav lacks: %s \"%s\"", qPrintable(it.value()), qPrintable(it.key()));
        QVERIFY2(missing.isEmpty(), qPrintable(QString("lang.sav lacks the %1 text(s) listed above; "
                                                       "add them with scripts/lang-add")
                                                   .arg(missing.size())));
    }

private Q_SLOTS:
    // The delivered table, loaded as the programs load it, and the sources.
    void initTestCase()
    {
        SetProgramFolder(kDeliveredFolder);
        gblTranslationOn = true;
        gblLanguageIndex = 2;
        LoadTranslations();
        QVERIFY2(!gblTranslationTable.isEmpty(), "resources/lang.sav holds no entries");
        sources_ = SourceTokens();
        QVERIFY(!sources_.isEmpty());
    }
};

QTEST_GUILESS_MAIN(LangCoverageTest)
#include "test_lang_coverage.moc"
