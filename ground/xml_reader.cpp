#include "ground/xml_reader.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace {

// The text of an attribute that is present but empty (a null text means "missing").
const QString Present_Empty = QStringLiteral("");

// Bytes taken from the file at a time.
constexpr qint64 Piece_Size = qint64(16) << 10;

bool Is_Space(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Where a reading stands in the text, counted as the parser counts: lines from 1 (a carriage
// return, a line feed and the pair of them each end one line), columns as the characters
// before it on its line.
struct Text_Position {
    qint64 line = 1;
    qint64 column = 0;
    bool after_cr = false;

    void Step(char16_t c)
    {
        if (c == u'\n') {
            if (!after_cr)
                ++line;
            column = 0;
            after_cr = false;
        } else if (c == u'\r') {
            ++line;
            column = 0;
            after_cr = true;
        } else {
            ++column;
            after_cr = false;
        }
    }
};

QString At(const QString& message, qint64 line, qint64 column)
{
    return QStringLiteral("%1 (line %2, column %3)").arg(message).arg(line).arg(column);
}

// The file's text, decoded as the parser would decode its bytes: by the byte order mark or the
// first character "<", else as UTF-8, and in the encoding that an XML declaration at the start
// names, when that is one the system knows (an unknown one is the parser's error). An encoding
// the system knows that does not read the file's ASCII start as it stands (one of 16 or 32 bit
// units in a file of bytes, one that does not hold ASCII or its line ends, one that keeps back
// the last character of its bytes) cannot decode the file: the file is refused with a message
// that names it. The parser is then given the text, so that what the bounds look at is what it
// reads.
class Text_Decoder {
public:
    // The text of the next bytes; at_end with the last of them. Empty, with Error() set, when
    // the declared encoding cannot decode the file.
    QString Next(QByteArrayView bytes, bool at_end)
    {
        if (decoder_) {
            piece_ = tail_;
            piece_ += bytes;
            tail_.clear();
            Keep_Tail(at_end);
            return Checked((*decoder_)(piece_), false);
        }
        head_ += bytes;
        if (head_.size() < Piece_Size && !at_end)
            return QString();
        found_ = QStringConverter::encodingForData(head_, u'<').value_or(QStringConverter::Utf8);
        const QString text = QStringDecoder(found_)(head_);
        if (text.startsWith(u"<?xml")) {
            const QByteArray declared = Declared_Name(text);
            if (!declared.isEmpty() && !Same_As_Found(declared)) {
                name_ = declared;
                if (!Reads_As_Found(text)) {
                    error_ = QStringLiteral("Encoding %1 cannot decode the file").arg(QString::fromLatin1(declared));
                    return QString();
                }
            }
        }
        // Decoded again from the start, cut where a character ends like the pieces after it.
        decoder_.emplace(Make());
        utf8_ = name_.isEmpty() && found_ == QStringConverter::Utf8;
        piece_ = std::move(head_);
        head_.clear();
        Keep_Tail(at_end);
        return Checked((*decoder_)(piece_), true);
    }

    // The index in the last text of the first character that the bytes did not encode, or -1.
    qsizetype Bad_At() const { return bad_at_; }

    // Why the file cannot be decoded, or empty.
    const QString& Error() const { return error_; }

private:
    // The encoding that the declaration at the start of text names, when the system knows it.
    static QByteArray Declared_Name(const QString& text)
    {
        static const QRegularExpression declaration(QStringLiteral(R"(^<\?xml\s[^?]*?\sencoding\s*=\s*(["'])([^"']*)\1)"));
        const QRegularExpressionMatch m = declaration.match(text);
        if (!m.hasMatch())
            return QByteArray();
        QByteArray name = m.captured(2).toLatin1();
        if (name.isEmpty() || !QStringDecoder(name.constData()).isValid())
            return QByteArray();
        return name;
    }

    // The declared encoding is the one the bytes were first decoded in (a decoder of some
    // encodings has no name).
    bool Same_As_Found(const QByteArray& declared) const
    {
        const char* const named = QStringDecoder(declared.constData()).name();
        return named && qstrcmp(named, QStringDecoder(found_).name()) == 0;
    }

    // A new decoder of the file's encoding, made by the name it was declared by (or as found
    // when none was declared), never by the name of a decoder made before.
    QStringDecoder Make(QStringConverter::Flags flags = QStringConverter::Flag::Default) const
    {
        return name_.isEmpty() ? QStringDecoder(found_, flags) : QStringDecoder(name_.constData(), flags);
    }

    // The declared encoding reads the file's first characters as the encoding first found
    // does, as far as those are ASCII (the declaration and what follows it up to the first other
    // character), to the last of the bytes.
    bool Reads_As_Found(const QString& found_text) const
    {
        qsizetype ascii = 0;
        while (ascii < found_text.size() && found_text[ascii].unicode() < 0x80)
            ++ascii;
        QStringDecoder named = Make();
        if (!named.isValid())
            return false;
        const QString text = named(head_);
        return text.size() >= ascii && QStringView(text).first(ascii) == QStringView(found_text).first(ascii);
    }

    // In UTF-8, the bytes of a character that the piece does not hold whole wait for the next
    // piece, so that every piece starts where a character starts.
    void Keep_Tail(bool at_end)
    {
        if (!utf8_ || at_end)
            return;
        const qsizetype n = piece_.size();
        qsizetype k = n;
        while (k > 0 && n - k < 3 && (static_cast<unsigned char>(piece_[k - 1]) & 0xC0) == 0x80)
            --k;
        if (k == 0)
            return;
        const unsigned char lead = static_cast<unsigned char>(piece_[k - 1]);
        const qsizetype length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (length > 1 && n - (k - 1) < length) {
            tail_ = piece_.sliced(k - 1);
            piece_.truncate(k - 1);
        }
    }

    // The first character of text that the bytes of the piece did not encode: where a second
    // decoding of the piece, which gives a null character in place of each bad sequence, differs
    // from text (a replacement character that the bytes hold is the same in both).
    qsizetype Bad_Character(const QString& text, bool first) const
    {
        QStringDecoder again = Make(first ? QStringConverter::Flag::ConvertInvalidToNull
                                          : QStringConverter::Flag::ConvertInvalidToNull | QStringConverter::Flag::ConvertInitialBom);
        const QString marked = again.isValid() ? again(piece_) : QString();
        const qsizetype n = std::min(text.size(), marked.size());
        for (qsizetype k = 0; k < n; ++k) {
            if (text[k] != marked[k])
                return k;
        }
        const qsizetype replaced = text.indexOf(QChar(QChar::ReplacementCharacter));
        return replaced < 0 ? text.size() : replaced;
    }

    QString Checked(QString text, bool first)
    {
        bad_at_ = -1;
        if (!reported_ && decoder_->hasError()) {
            reported_ = true;
            bad_at_ = Bad_Character(text, first);
        }
        return text;
    }

    QByteArray head_;
    QByteArray piece_; // the bytes of the last text
    QByteArray tail_;  // bytes of a character that the last piece did not hold whole
    bool utf8_ = false;
    QStringConverter::Encoding found_ = QStringConverter::Utf8;
    QByteArray name_; // the declared encoding's name, when it is not the one found
    std::optional<QStringDecoder> decoder_;
    QString error_;
    bool reported_ = false;
    qsizetype bad_at_ = -1;
};

// The markup of the text, followed before the parser gets it, as far as the bounds need it:
// where start tags and their attributes, end tags, comments, CDATA sections, processing
// instructions and the document type begin and end, and how long each token is. It never holds
// more than its counters: a start tag of any length costs it nothing. What is not well formed it
// passes on as it comes; the parser stops at it.
class Gate {
public:
    explicit Gate(const Xml_Read_Options& o) : o_(o) {}

    // Looks at the next piece of the text and returns how much of it the parser may have: all
    // of it, or what stands before the first thing that a bound refuses. Past the row limit it
    // only counts the rows, and the parser gets nothing more.
    qsizetype Pass(QStringView text)
    {
        if (refused_)
            return 0;
        open_part_ = -1;
        qsizetype pass = rows_cut_ ? 0 : text.size();
        qsizetype i = 0;
        for (; (i = Skip(text, i)) < text.size(); ++i) {
            if (Too_Long(i) || refused_)
                return Refused_Here(text);
            if (!Step(text[i].unicode(), i))
                continue;
            if (refused_)
                return Refused_Here(text);
            pass = cut_; // the rows are cut here; the rest is only counted
        }
        if (Too_Long(text.size()) || refused_)
            return Refused_Here(text);
        Advance(text);
        lt_index_ = -1;
        return pass;
    }

    // Refuses the text from here on (the part looked at so far goes to the parser).
    void Refuse(const QString& message)
    {
        refused_ = true;
        error_ = At(message, start_.line, start_.column);
    }

    // Refuses the file whole, with a message that names no place in it.
    void Refuse_File(const QString& message)
    {
        refused_ = true;
        error_ = message;
    }

    // After a piece: where in it the comment, CDATA section or processing instruction begins
    // that has not ended yet (-1: in an earlier piece; the piece's size: there is none). The
    // parser reads such a part again from its start every time it is given more of it, so it
    // is given it whole.
    qsizetype Open_Part(qsizetype size) const
    {
        if (st_ != St::Comment && st_ != St::Cdata && st_ != St::Pi)
            return size;
        return open_part_;
    }

    bool Refused() const { return refused_; }
    bool Rows_Cut() const { return rows_cut_; }
    const QString& Error() const { return error_; }
    int Rows() const { return rows_; }

private:
    enum class St {
        Text,
        Lt,           // after "<"
        Tag_Name,     // in the name of a start tag
        In_Tag,       // in a start tag, between attributes
        Attr_Name,
        After_Name,   // blanks after an attribute's name
        Before_Value, // after "="
        Value,        // inside the quotes of a value
        Slash,        // "/" in a start tag
        End_Tag,
        Bang,         // after "<!": a comment, a CDATA section, the document type or other
        Comment,
        Cdata,
        Pi,
        Declaration,  // the document type or another "<!" form, up to its ">"
        Quoted,       // a quoted literal inside one
        Subset,       // inside the "[ ]" of the document type
        Subset_Lt,    // after "<" there
        Subset_Bang,  // after "<!" there
    };

    // A place in the text that may lie in an earlier piece: its offset from the start of the
    // text, and its position once the piece that holds it has been passed.
    struct Mark {
        qint64 offset = 0;
        Text_Position at;
    };

    // The first index from i whose character can change more than the position in the text:
    // inside text, names, values, comments, CDATA sections and instructions most characters
    // only carry on what is being read, and in a start tag whole attributes are taken at once.
    qsizetype Skip(QStringView text, qsizetype i)
    {
        const qsizetype n = text.size();
        const char16_t* t = text.utf16();
        switch (st_) {
        case St::In_Tag:
            return Attributes(t, n, i);
        case St::Text:
            while (i < n && t[i] != u'<')
                ++i;
            return i;
        case St::Value:
        case St::Quoted:
            while (i < n && t[i] != quote_)
                ++i;
            return i;
        case St::Tag_Name:
        case St::Attr_Name:
            while (i < n && !Ends_Name(t[i]))
                ++i;
            return i;
        case St::End_Tag:
            while (i < n && t[i] != u'>')
                ++i;
            return i;
        case St::Comment:
            while (!dashes_ && i < n && t[i] != u'-')
                ++i;
            return i;
        case St::Cdata:
            while (!brackets_ && i < n && t[i] != u']')
                ++i;
            return i;
        case St::Pi:
            while (!question_ && i < n && t[i] != u'?')
                ++i;
            return i;
        default:
            return i;
        }
    }

    // In a start tag: takes whole attributes - a name, "=", a quoted value, blanks between them -
    // and returns the index of the first character left to Step, with the state it stands in.
    // The attribute past the bound is left to Step, which refuses it. A value taken whole here
    // lies within the piece, far shorter than the token bound, and a name is measured at its end;
    // one that goes on into the next piece is measured from where it began.
    qsizetype Attributes(const char16_t* t, qsizetype n, qsizetype i)
    {
        for (;;) {
            while (i < n && Is_Space(t[i]))
                ++i;
            if (i >= n || t[i] == u'>' || t[i] == u'/' || (attributes_ >= Xml_Max_Attributes && !rows_cut_))
                return i;
            ++attributes_;
            token_.offset = offset_ + i;
            ++i;
            while (i < n && !Ends_Name(t[i]))
                ++i;
            st_ = St::Attr_Name;
            if (i >= n || offset_ + i - token_.offset > Xml_Max_Name)
                return i; // a name too long is refused at its end

            while (i < n && Is_Space(t[i]))
                ++i;
            st_ = St::After_Name;
            if (i >= n || t[i] != u'=')
                return i;
            ++i;
            while (i < n && Is_Space(t[i]))
                ++i;
            st_ = St::Before_Value;
            if (i >= n || (t[i] != u'"' && t[i] != u'\''))
                return i;
            quote_ = t[i++];
            token_.offset = offset_ + i;
            while (i < n && t[i] != quote_)
                ++i;
            st_ = St::Value;
            if (i >= n)
                return i;
            ++i;
            st_ = St::In_Tag;
        }
    }

    // A blank, "=", "/" or ">": what ends a name in a tag.
    static bool Ends_Name(char16_t c)
    {
        static constexpr auto Ends = [] {
            std::array<bool, 64> e{};
            for (const char16_t k : std::u16string_view(u" \t\r\n=/>"))
                e[k] = true;
            return e;
        }();
        return c < 64 && Ends[c];
    }

    // The token that the state stands in, as its message names it; nullptr between tokens.
    const char* Token_Kind() const
    {
        switch (st_) {
        case St::Text:
            return "a text";
        case St::Tag_Name:
        case St::Attr_Name:
        case St::End_Tag:
            return "a name";
        case St::Value:
            return "an attribute value";
        case St::Comment:
            return subset_ ? "a document type" : "a comment";
        case St::Cdata:
            return "a CDATA section";
        case St::Pi:
            return subset_ ? "a document type" : "a processing instruction";
        case St::Declaration:
        case St::Quoted:
        case St::Subset:
        case St::Subset_Lt:
        case St::Subset_Bang:
            return "a document type";
        default:
            return nullptr;
        }
    }

    // Characters at the end of a comment, CDATA section or instruction that may be its
    // closing mark rather than its text.
    int Pending() const
    {
        switch (st_) {
        case St::Comment:
            return subset_ ? 0 : dashes_;
        case St::Cdata:
            return brackets_;
        case St::Pi:
            return subset_ ? 0 : question_;
        default:
            return 0;
        }
    }

    // True when the token going on at index i of the piece has grown past the token bound; it
    // is then refused where it begins, and the parser gets none of it from this piece on, so
    // that it holds no more of it than the bound (it takes no name of thousands of characters).
    // Past the row limit nothing is read, and nothing refused.
    bool Too_Long(qsizetype i)
    {
        if (refused_ || rows_cut_)
            return false;
        const char* kind = Token_Kind();
        const bool name = st_ == St::Tag_Name || st_ == St::Attr_Name || st_ == St::End_Tag;
        const qsizetype bound = name ? Xml_Max_Name : Xml_Max_Token;
        if (!kind || offset_ + i - token_.offset - Pending() <= bound)
            return false;
        Refuse_Mark(token_, std::clamp<qint64>(token_.offset - offset_, 0, i), QStringLiteral("%1 is longer than %2 characters").arg(QLatin1StringView(kind)).arg(bound));
        return true;
    }

    // The token's first character is at index i of the piece.
    void Begin(St st, qsizetype i)
    {
        st_ = st;
        token_.offset = offset_ + i;
    }

    // Where index i of the piece stands in the text (-1: the last character of the piece before).
    Text_Position Position_Of(QStringView text, qsizetype i) const
    {
        if (i < 0) {
            Text_Position p = start_;
            --p.column; // a "<", never a line break
            return p;
        }
        return Moved(start_, text.first(i));
    }

    // A position moved past text.
    static Text_Position Moved(Text_Position p, QStringView text)
    {
        if (text.isEmpty())
            return p;
        if (text.indexOf(u'\r') >= 0) {
            for (const QChar c : text)
                p.Step(c.unicode());
            return p;
        }
        const char16_t* t = text.utf16();
        qsizetype breaks = 0, last = -1;
        for (qsizetype k = 0; k < text.size(); ++k) {
            if (t[k] == u'\n') {
                ++breaks;
                last = k;
            }
        }
        if (last < 0) {
            p.column += text.size();
            p.after_cr = false;
            return p;
        }
        // A line feed right after a carriage return that ended the text before ends no line.
        if (p.after_cr && t[0] == u'\n')
            --breaks;
        p.line += breaks;
        p.column = text.size() - 1 - last;
        p.after_cr = false;
        return p;
    }

    // Moves the position of the piece's start past the piece, and settles the positions of the
    // marks that lie in it (the token's start, and the document type's "[" after it).
    void Advance(QStringView text)
    {
        Mark* in_piece[2] = {};
        int marks = 0;
        if (Token_Kind() && token_.offset >= offset_)
            in_piece[marks++] = &token_;
        if (subset_ && subset_at_.offset >= offset_)
            in_piece[marks++] = &subset_at_;
        Text_Position p = start_;
        qsizetype done = 0;
        for (int m = 0; m < marks; ++m) {
            const qsizetype k = std::min<qsizetype>(text.size(), in_piece[m]->offset - offset_);
            p = Moved(p, text.sliced(done, k - done));
            in_piece[m]->at = p;
            done = k;
        }
        start_ = Moved(p, text.sliced(done));
        offset_ += text.size();
    }

    // The refusal's message with its place.
    qsizetype Refused_Here(QStringView text)
    {
        const Text_Position p = refused_mark_ ? (refused_mark_->offset >= offset_ ? Position_Of(text, refused_mark_->offset - offset_) : refused_mark_->at)
                                              : Position_Of(text, refused_at_);
        error_ = At(message_, p.line, p.column);
        return cut_;
    }

    void Refuse_At(qsizetype i, const QString& message)
    {
        refused_ = true;
        refused_at_ = i;
        message_ = message;
    }

    // Refuses at a mark; the parser may have the piece up to index i.
    void Refuse_Mark(const Mark& mark, qsizetype i, const QString& message)
    {
        refused_ = true;
        refused_mark_ = mark;
        message_ = message;
        cut_ = i;
    }

    // One character at index i of the piece; true when it ends the part the parser may have
    // (cut_ tells where). In a start tag, a character that does not belong where it stands is
    // taken as the start of what it would begin, and the parser finds the fault.
    bool Step(char16_t c, qsizetype i)
    {
        switch (st_) {
        case St::Text:
            if (c == u'<') {
                lt_index_ = i;
                lt_offset_ = offset_ + i;
                st_ = St::Lt;
            }
            return false;
        case St::Lt:
            if (c == u'/') {
                Begin(St::End_Tag, i + 1);
            } else if (c == u'?') {
                Begin(St::Pi, i + 1);
                question_ = false;
                open_part_ = lt_index_;
            } else if (c == u'!') {
                st_ = St::Bang;
                bang_length_ = 0;
            } else {
                Begin(St::Tag_Name, i);
                return Start_Tag(i);
            }
            return false;
        case St::Tag_Name:
            if (Is_Space(c))
                st_ = St::In_Tag;
            else if (c == u'/')
                st_ = St::Slash;
            else if (c == u'>')
                Open(i);
            return false;
        case St::In_Tag:
            return In_Tag(c, i);
        case St::Attr_Name:
            if (c == u'=')
                st_ = St::Before_Value;
            else if (Is_Space(c))
                st_ = St::After_Name;
            else if (c == u'/')
                st_ = St::Slash;
            else if (c == u'>')
                Open(i);
            return false;
        case St::After_Name:
            if (Is_Space(c))
                return false;
            if (c == u'=') {
                st_ = St::Before_Value;
                return false;
            }
            return In_Tag(c, i);
        case St::Before_Value:
            if (Is_Space(c))
                return false;
            if (c == u'"' || c == u'\'') {
                quote_ = c;
                Begin(St::Value, i + 1);
                return false;
            }
            return In_Tag(c, i);
        case St::Value:
            if (c == quote_)
                st_ = St::In_Tag;
            return false;
        case St::Slash:
            if (c == u'>') {
                Begin(St::Text, i + 1); // an empty element: opened and closed
                return false;
            }
            return In_Tag(c, i);
        case St::End_Tag:
            if (c == u'>') {
                if (depth_ > 0)
                    --depth_;
                Begin(St::Text, i + 1);
            }
            return false;
        case St::Bang:
            return Bang(c, i);
        case St::Comment:
            if (End_After_Two(c, u'-', dashes_))
                After_Part(i);
            return false;
        case St::Cdata:
            if (End_After_Two(c, u']', brackets_))
                Begin(St::Text, i + 1);
            return false;
        case St::Pi:
            if (c == u'>' && question_)
                After_Part(i);
            question_ = c == u'?';
            return false;
        case St::Declaration:
            if (c == u'"' || c == u'\'') {
                quote_ = c;
                st_ = St::Quoted;
            } else if (c == u'[' && doctype_) {
                st_ = St::Subset;
                subset_ = true;
                subset_at_.offset = offset_ + i;
            } else if (c == u'>') {
                Begin(St::Text, i + 1);
            }
            return false;
        case St::Quoted:
            if (c == quote_)
                st_ = St::Declaration;
            return false;
        case St::Subset:
            return Subset(c, i);
        case St::Subset_Lt:
            if (c == u'?') {
                st_ = St::Pi;
                question_ = false;
                open_part_ = lt_index_;
            } else if (c == u'!') {
                st_ = St::Subset_Bang;
                bang_length_ = 0;
            } else {
                st_ = St::Subset; // not markup the subset can hold: the parser refuses it
            }
            return false;
        case St::Subset_Bang:
            // Only a comment: any other "<!" form in the subset is a declaration.
            if (c == u'-' && bang_length_ == 0) {
                bang_length_ = 1;
            } else if (c == u'-') {
                st_ = St::Comment;
                dashes_ = 0;
                open_part_ = lt_index_;
            } else {
                return Declaration_Met(lt_index_ >= 0 ? lt_index_ : 0);
            }
            return false;
        }
        return false;
    }

    // Inside the document type's "[ ]": blanks, comments and processing instructions are read;
    // a declaration or a parameter entity reference is refused.
    bool Subset(char16_t c, qsizetype i)
    {
        if (c == u']') {
            st_ = St::Declaration;
            subset_ = false;
        } else if (c == u'<') {
            lt_index_ = i;
            st_ = St::Subset_Lt;
        } else if (c == u'%') {
            return Declaration_Met(i);
        }
        return false;
    }

    // The subset declares something: refused at its "[", and the parser may have the text
    // before index i.
    bool Declaration_Met(qsizetype i)
    {
        if (rows_cut_)
            return false;
        Refuse_Mark(subset_at_, i, QStringLiteral("declarations in the document type are not read"));
        return true;
    }

    // The end of a comment or instruction at index i: text follows, or more of the subset.
    void After_Part(qsizetype i)
    {
        if (subset_)
            st_ = St::Subset;
        else
            Begin(St::Text, i + 1);
    }

    // A comment or CDATA section ends at a ">" after two or more of its closing mark ("-" or
    // "]"); run counts the marks met in a row. True at its end.
    static bool End_After_Two(char16_t c, char16_t mark, int& run)
    {
        if (c == mark) {
            ++run;
            return false;
        }
        const bool end = c == u'>' && run >= 2;
        run = 0;
        return end;
    }

    // "<!" and what follows: "--" opens a comment, "[CDATA[" a CDATA section, "DOCTYPE" the
    // document type; anything else is read up to its ">" (the parser refuses it).
    bool Bang(char16_t c, qsizetype i)
    {
        static constexpr std::u16string_view Forms[] = {u"--", u"[CDATA[", u"DOCTYPE"};
        bang_[bang_length_++] = c;
        const std::u16string_view seen(bang_.data(), bang_length_);
        bool prefix = false;
        for (const std::u16string_view f : Forms) {
            if (f == seen) {
                if (f == Forms[0]) {
                    Begin(St::Comment, i + 1);
                    dashes_ = 0;
                    open_part_ = lt_index_;
                } else if (f == Forms[1]) {
                    Begin(St::Cdata, i + 1);
                    brackets_ = 0;
                    open_part_ = lt_index_;
                } else {
                    st_ = St::Declaration;
                    token_.offset = lt_offset_;
                    doctype_ = true;
                }
                return false;
            }
            prefix = prefix || f.substr(0, seen.size()) == seen;
        }
        if (!prefix) {
            st_ = St::Declaration;
            token_.offset = lt_offset_;
            doctype_ = false;
            return Step(c, i);
        }
        return false;
    }

    bool In_Tag(char16_t c, qsizetype i)
    {
        if (Is_Space(c)) {
            st_ = St::In_Tag;
        } else if (c == u'>') {
            Open(i);
        } else if (c == u'/') {
            st_ = St::Slash;
        } else {
            Begin(St::Attr_Name, i);
            if (++attributes_ > Xml_Max_Attributes && !rows_cut_) {
                Refuse_At(i, QStringLiteral("an element has more than %1 attributes").arg(Xml_Max_Attributes));
                cut_ = i;
                return true;
            }
        }
        return false;
    }

    // A start tag begins (its "<" was the character before i, or ends the last piece).
    bool Start_Tag(qsizetype i)
    {
        attributes_ = 0;
        ++elements_;
        const bool row = depth_ == 1;
        if (row)
            ++rows_;
        if (rows_cut_)
            return false;
        cut_ = lt_index_ >= 0 ? lt_index_ : i;
        if (row && o_.max_rows >= 0 && rows_ > o_.max_rows) {
            rows_cut_ = true;
            return true;
        }
        if (o_.max_elements >= 0 && elements_ > o_.max_elements) {
            Refuse_At(lt_index_, QStringLiteral("the file has more than %1 elements").arg(o_.max_elements));
            return true;
        }
        return false;
    }

    // The ">" of a start tag at index i.
    void Open(qsizetype i)
    {
        ++depth_;
        Begin(St::Text, i + 1);
    }

    const Xml_Read_Options& o_;
    St st_ = St::Text;
    Text_Position start_;     // of the piece being looked at
    qint64 offset_ = 0;       // characters of the text before the piece
    Mark token_;              // where the token going on began
    Mark subset_at_;          // the "[" of the document type
    qsizetype lt_index_ = -1; // index of the last "<" in the piece, -1 when in an earlier one
    qint64 lt_offset_ = 0;    // offset of the last "<" in the text
    qsizetype open_part_ = -1; // index of the "<" of the comment, CDATA section or instruction going on
    qsizetype cut_ = 0;
    std::array<char16_t, 8> bang_{};
    std::size_t bang_length_ = 0;
    bool doctype_ = false;
    bool subset_ = false;     // inside the document type's "[ ]"
    char16_t quote_ = 0;
    int dashes_ = 0;
    int brackets_ = 0;
    bool question_ = false;
    long long depth_ = 0;   // elements open
    long long elements_ = 0;
    int attributes_ = 0;    // of the start tag being looked at
    int rows_ = 0;
    bool rows_cut_ = false;
    bool refused_ = false;
    qsizetype refused_at_ = 0; // index in the piece of what was refused
    std::optional<Mark> refused_mark_; // or the mark it was refused at
    QString message_;
    QString error_;
};

// The parser's side: the tokens it reads become the file's rows.
class Reader {
public:
    Reader(const Xml_Read_Options& o, Xml_File& f) : o_(o), f_(f) { r_.setNamespaceProcessing(false); }

    // Gives the parser the next piece of the text and reads what it can of it; false once it
    // has stopped at a fault. The text is let go of before the parser reads it (the parser keeps
    // its own copy).
    bool Feed(QString text)
    {
        if (!text.isEmpty())
            r_.addData(text);
        text = QString();
        while (!r_.atEnd())
            Token(r_.readNext());
        return !r_.hasError() || r_.error() == QXmlStreamReader::PrematureEndOfDocumentError;
    }

    // After the last piece: the outcome, with the gate's refusal where the parser had not
    // stopped before it.
    void Finish(const Gate& gate)
    {
        const bool parser_fault = r_.hasError() && r_.error() != QXmlStreamReader::PrematureEndOfDocumentError;
        if (!parser_fault && gate.Refused()) {
            Fail(gate.Error());
            return;
        }
        if (!parser_fault && gate.Rows_Cut()) {
            f_.row_count = gate.Rows();
            f_.well_formed = true;
            return;
        }
        if (r_.hasError()) {
            Fail(At(r_.errorString(), r_.lineNumber(), r_.columnNumber()));
            return;
        }
        f_.well_formed = true;
    }

private:
    void Fail(const QString& error)
    {
        f_.error = error;
        f_.root_found = false;
        f_.root_name.clear();
        f_.columns.clear();
        f_.column_of.clear();
        f_.rows.clear();
        f_.row_count = 0;
    }

    void Token(QXmlStreamReader::TokenType t)
    {
        switch (t) {
        case QXmlStreamReader::StartDocument: {
            // Text is handed to the parser decoded, so it does not check the declared encoding.
            const QStringView encoding = r_.documentEncoding();
            if (!encoding.isEmpty() && !QStringDecoder(encoding.toLatin1().constData()).isValid())
                r_.raiseError(QStringLiteral("Encoding %1 is unsupported").arg(encoding));
            break;
        }
        case QXmlStreamReader::StartElement:
            Start();
            break;
        case QXmlStreamReader::EndElement:
            if (depth_ == 2 && row_) {
                row_blanks_.End(row_->text);
                row_ = nullptr;
            } else if (depth_ == 3 && leaf_) {
                leaf_blanks_.End(leaf_->text);
                leaf_ = nullptr;
            }
            --depth_;
            break;
        case QXmlStreamReader::Characters:
            if (row_)
                row_blanks_.Add(row_->text, r_.text(), r_.isWhitespace() && !r_.isCDATA());
            if (leaf_)
                leaf_blanks_.Add(leaf_->text, r_.text(), r_.isWhitespace() && !r_.isCDATA());
            break;
        case QXmlStreamReader::ProcessingInstruction:
        case QXmlStreamReader::EntityReference:
        case QXmlStreamReader::DTD:
            Not_Plain();
            break;
        default:
            break;
        }
    }

    void Not_Plain()
    {
        if (leaf_)
            leaf_->plain = false;
        else if (row_)
            row_->plain = false;
    }

    void Start()
    {
        ++depth_;
        if (depth_ > Xml_Max_Depth) {
            r_.raiseError(QStringLiteral("elements are nested deeper than %1 levels").arg(Xml_Max_Depth));
            return;
        }
        if (depth_ == 1) {
            f_.root_name = r_.qualifiedName().toString();
            f_.root_found = o_.root_name.isEmpty() || f_.root_name == o_.root_name;
            return;
        }
        if (!f_.root_found)
            return;
        if (depth_ == 2) {
            ++f_.row_count;
            row_blanks_ = {};
            row_ = &f_.rows.emplace_back();
            row_->name = r_.qualifiedName().toString();
            Read_Attributes(*row_);
            return;
        }
        if (depth_ == 3 && row_) {
            row_->plain = false;
            row_blanks_.Element();
            leaf_blanks_ = {};
            leaf_ = &row_->children.emplace_back();
            leaf_->name = r_.qualifiedName().toString();
            return;
        }
        if (leaf_)
            leaf_blanks_.Element();
        Not_Plain();
    }

    void Read_Attributes(Xml_Row& row)
    {
        const QXmlStreamAttributes attrs = r_.attributes();
        row.cells.reserve(static_cast<std::size_t>(attrs.size()));
        for (qsizetype i = 0; i < attrs.size(); ++i) {
            const QXmlStreamAttribute& a = attrs[i];
            const QStringView v = a.value();
            row.cells.push_back({Column_Of(i, a.qualifiedName()), v.isEmpty() ? Present_Empty : v.toString()});
        }
    }

    // The rows of a file mostly repeat their attributes in one order: the column of the
    // attribute at this position in the last row is tried first.
    int Column_Of(qsizetype pos, QStringView name)
    {
        if (pos < static_cast<qsizetype>(order_.size())) {
            const int c = order_[static_cast<std::size_t>(pos)];
            if (f_.columns[c] == name)
                return c;
        }
        const QString key = name.toString();
        auto it = f_.column_of.constFind(key);
        int c;
        if (it != f_.column_of.constEnd()) {
            c = it.value();
        } else {
            c = static_cast<int>(f_.columns.size());
            f_.columns.append(key);
            f_.column_of.insert(key, c);
        }
        if (pos >= static_cast<qsizetype>(order_.size()))
            order_.resize(static_cast<std::size_t>(pos) + 1);
        order_[static_cast<std::size_t>(pos)] = c;
        return c;
    }

    QXmlStreamReader r_;
    const Xml_Read_Options& o_;
    Xml_File& f_;
    int depth_ = 0;
    Xml_Row* row_ = nullptr;
    Xml_Leaf* leaf_ = nullptr;
    // The text of an element that holds no element is all its text, blanks included; in one
    // that holds elements, blank-only text stands between elements and is not content. Until an
    // element's end shows which it is, the blank-only pieces are kept aside: the text kept
    // leaves them out, the whole text (made at the first such piece) has them.
    class Blanks {
    public:
        void Add(QString& text, QStringView piece, bool blank)
        {
            if (blank && !dropped_ && !has_elements_) {
                dropped_ = true;
                whole_ = text;
            }
            if (dropped_ && !has_elements_)
                whole_ += piece;
            if (!blank)
                text += piece;
        }
        void Element()
        {
            has_elements_ = true;
            whole_ = QString();
        }
        void End(QString& text)
        {
            if (dropped_ && !has_elements_)
                text = std::move(whole_);
        }
    private:
        QString whole_;
        bool dropped_ = false;
        bool has_elements_ = false;
    };
    Blanks row_blanks_;
    Blanks leaf_blanks_;
    std::vector<int> order_;
};

QString Too_Large_Message()
{
    return QStringLiteral("the file has more than %1 bytes").arg(Xml_Max_File_Size);
}

// Reads the device piece by piece: each decoded piece goes through the gate, and what the gate
// passes to the parser. Past the row limit the rest is only decoded and counted.
void Read_Device(QIODevice& device, const Xml_Read_Options& o, Xml_File& f)
{
    Text_Decoder decoder;
    Gate gate(o);
    Reader reader(o, f);
    QByteArray bytes(static_cast<qsizetype>(Piece_Size), Qt::Uninitialized);
    // What the parser has not been given yet: a comment, CDATA section or processing
    // instruction that has not ended, or the first half of a character pair.
    QString held;
    bool parsing = true;
    qint64 total = 0;
    for (bool at_end = false; !at_end;) {
        const qint64 n = device.read(bytes.data(), Piece_Size);
        if (n < 0) {
            f.error = device.errorString();
            return;
        }
        // A file that grows while it is read ends at the size bound like one that was too
        // large from the start.
        total += n;
        if (total > Xml_Max_File_Size) {
            gate.Refuse_File(Too_Large_Message());
            break;
        }
        at_end = n == 0 || device.atEnd();
        const QString text = decoder.Next(QByteArrayView(bytes.constData(), n), at_end);
        if (!decoder.Error().isEmpty()) {
            gate.Refuse_File(decoder.Error());
            break;
        }
        const qsizetype bad = decoder.Bad_At();
        qsizetype pass = 0;
        if (bad < 0) {
            pass = gate.Pass(text);
        } else {
            pass = gate.Pass(QStringView(text).first(bad));
            if (gate.Rows_Cut())
                gate.Pass(QStringView(text).sliced(bad));
            else if (!gate.Refused())
                gate.Refuse(QStringLiteral("Encountered incorrectly encoded content."));
        }
        if (!parsing)
            continue; // past the row limit: only counted
        const bool more = !at_end && pass == text.size() && !gate.Refused() && !gate.Rows_Cut();
        qsizetype give = held.size() + pass;
        if (more) {
            const qsizetype open = gate.Open_Part(text.size());
            if (open < text.size())
                give = open < 0 ? 0 : held.size() + open;
        }
        held.append(QStringView(text).first(pass));
        if (more && give > 0 && held[give - 1].isHighSurrogate())
            --give;
        const bool fed = give == held.size() ? reader.Feed(std::exchange(held, QString())) : reader.Feed(held.first(give));
        if (give < held.size() && give > 0)
            held.remove(0, give);
        if (!fed || gate.Refused())
            break; // the first fault ends the reading
        parsing = !gate.Rows_Cut();
    }
    reader.Finish(gate);
}

} // namespace

namespace {
// Columns a file may have for its names to be looked along rather than in the hash: the real
// files have a few dozen at most, and for them a look along is quicker.
constexpr qsizetype Few_Columns = 32;
} // namespace

int Xml_File::Column(const QString& name) const
{
    if (columns.size() > Few_Columns)
        return column_of.value(name, -1);
    return static_cast<int>(columns.indexOf(name));
}

int Xml_File::Column(QStringView name) const
{
    if (columns.size() > Few_Columns)
        return column_of.value(name.toString(), -1);
    for (qsizetype c = 0; c < columns.size(); ++c) {
        if (columns[c] == name)
            return static_cast<int>(c);
    }
    return -1;
}

const QString* Xml_File::Cell(int row, int column) const
{
    if (column < 0 || row < 0 || row >= static_cast<int>(rows.size()))
        return nullptr;
    const std::vector<Xml_Cell>& cells = rows[static_cast<std::size_t>(row)].cells;
    // Rows mostly hold their attributes in the order they were first met.
    const std::size_t guess = static_cast<std::size_t>(column);
    if (guess < cells.size() && cells[guess].column == column)
        return &cells[guess].text;
    for (const Xml_Cell& c : cells) {
        if (c.column == column)
            return &c.text;
    }
    return nullptr;
}

const Xml_Row* Xml_File::First_Row_Named(QStringView name) const
{
    for (const Xml_Row& r : rows) {
        if (r.name == name)
            return &r;
    }
    return nullptr;
}

Xml_File Read_Xml_Bytes(const QByteArray& bytes, const Xml_Read_Options& options)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return Read_Xml_Device(buffer, options);
}

Xml_File Read_Xml_Device(QIODevice& device, const Xml_Read_Options& options)
{
    Xml_File f;
    f.exists = true;
    Read_Device(device, options, f);
    return f;
}

Xml_File Read_Xml_File(const QString& path, const Xml_Read_Options& options)
{
    Xml_File f;
    f.exists = QFileInfo(path).isFile();
    if (!f.exists) {
        f.error = QStringLiteral("file not found");
        return f;
    }
    if (QFileInfo(path).size() > Xml_Max_File_Size) {
        f.error = Too_Large_Message();
        return f;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        f.error = file.errorString();
        return f;
    }
    Read_Device(file, options, f);
    return f;
}

const Xml_Row& Xml_Row_View::Row() const
{
    return file_->rows[static_cast<std::size_t>(row_)];
}

const QString* Xml_Row_View::Cell(const QString& name) const
{
    return file_->Cell(row_, file_->Column(name));
}

QString Xml_Row_View::Value(const QString& name, const QString& def) const
{
    const QString* c = Cell(name);
    return c ? *c : def;
}

QHash<QString, QString> Xml_Row_View::Attributes() const
{
    QHash<QString, QString> out;
    for (const Xml_Cell& c : Row().cells)
        out.insert(file_->columns[c.column], c.text);
    return out;
}

Xml_File::Row_Range::Iterator Xml_File::Row_Range::end() const
{
    return Iterator(*file_, static_cast<int>(file_->rows.size()));
}
