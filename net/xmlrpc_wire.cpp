// XML-RPC on the wire: the HTTP request, the values, reading a method call, writing a response
// or a fault.
#include "net/xmlrpc.h"

#include <QXmlStreamReader>

#include <fmt/format.h>

#include <cmath>

namespace XmlRpc {

// Each factory sets only the fields its type uses; String sets no type and keeps the Value's
// default.
Value Value::Int(std::int64_t v) {
    Value value;
    value.type = Type::Int;
    value.integer = v;
    return value;
}
// A boolean keeps 1 or 0 in integer, so number() and writeValue() read it the way they read an
// Int.
Value Value::Bool(bool v) {
    Value value = Int(v ? 1 : 0);
    value.type = Type::Bool;
    return value;
}
Value Value::Double(double v) {
    Value value;
    value.type = Type::Double;
    value.real = v;
    return value;
}
Value Value::String(std::string v) {
    Value value;
    value.text = std::move(v);
    return value;
}
Value Value::Array(std::vector<Value> v) {
    Value value;
    value.type = Type::Array;
    value.items = std::move(v);
    return value;
}

// Int and Bool give their integer, so true gives 1.0. A string such as " 14074000 " gives
// 14074000.0. Text that does not parse, or parses to an infinity or NaN, gives nothing, and so
// does an array.
std::optional<double> Value::number() const {
    switch (type) {
    case Type::Int:
    case Type::Bool:
        return static_cast<double>(integer);
    case Type::Double:
        return real;
    case Type::String: {
        // Some clients send frequencies as strings of digits.
        const QString trimmed = QString::fromStdString(text).trimmed();
        bool ok = false;
        const double v = trimmed.toDouble(&ok);
        return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
    }
    case Type::Array:
        break;
    }
    return std::nullopt;
}

// ---- Reading an HTTP request ------------------------------------------------------------

namespace {

// A header's value, by its name in any case; empty when the request has none.
QByteArray headerValue(const QList<QByteArray>& lines, const QByteArray& name) {
    for (const QByteArray& line : lines) {
        const int colon = line.indexOf(':');
        // Only the line's side is lowered, so callers pass the name in lower case. The first
        // matching header wins.
        if (colon > 0 && line.left(colon).trimmed().toLower() == name)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

HttpRequest refused(int status, std::string text, bool close) {
    HttpRequest request;
    request.kind = HttpRequest::Kind::Refused;
    request.status = status;
    request.text = std::move(text);
    request.close = close;
    return request;
}

} // namespace

// Cuts at most one request off the front of buffer. The header ends at the earlier of CRLFCRLF and
// a bare LFLF, so clients that send bare newlines are read as well. When the header or body is not
// complete yet, it returns a default-built request and leaves buffer as it was, so more bytes can
// arrive.
HttpRequest takeHttpRequest(QByteArray& buffer) {
    int headerEnd = buffer.indexOf("\r\n\r\n");
    int separator = 4;
    if (const int bare = buffer.indexOf("\n\n"); bare >= 0 && (headerEnd < 0 || bare < headerEnd)) {
        headerEnd = bare;
        separator = 2;
    }
    // However it arrived, in pieces or at once.
    if (headerEnd > maxHeaderBytes || (headerEnd < 0 && buffer.size() > maxHeaderBytes))
        return refused(400, "the request's header is too long\n", true);
    if (headerEnd < 0)
        return {};
    QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    // Trimming also strips the CR that CRLF line endings leave behind.
    for (QByteArray& line : lines)
        line = line.trimmed();
    const QList<QByteArray> requestLine = lines.value(0).split(' ');
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1."))
        return refused(400, "not an HTTP request\n", true);
    const bool http10 = requestLine[2] == "HTTP/1.0";
    const QByteArray connection = headerValue(lines, "connection").toLower();
    // HTTP/1.0 closes unless it asks for keep-alive; HTTP/1.1 stays open unless it asks to close.
    const bool close = http10 ? connection != "keep-alive" : connection == "close";
    HttpRequest request;
    request.oneShot = close;
    const auto refuse = [&request](int status, std::string text, bool closing) {
        HttpRequest answer = refused(status, std::move(text), closing);
        answer.oneShot = request.oneShot;
        return answer;
    };
    // A chunked body is refused and closed, because its end could not be found without a length.
    if (!headerValue(lines, "transfer-encoding").isEmpty())
        return refuse(411, "a body with its Content-Length, please\n", true);
    const QByteArray lengthText = headerValue(lines, "content-length");
    // No Content-Length header means an empty body of length 0.
    bool lengthOk = lengthText.isEmpty();
    const qint64 length = lengthText.isEmpty() ? 0 : lengthText.toLongLong(&lengthOk);
    if (!lengthOk || length < 0)
        return refuse(400, "a malformed Content-Length\n", true);
    if (length > maxBodyBytes)
        return refuse(413, "requests are at most 64 KiB\n", true);
    const int bodyStart = headerEnd + separator;
    // With the header ending at offset 100 and a separator of 4, the body starts at 104. A length
    // of 50 then needs at least 154 buffered bytes.
    if (buffer.size() - bodyStart < length)
        return {};
    request.body = buffer.mid(bodyStart, static_cast<int>(length));
    // The request is taken off before the method and path are checked, so a 404 or 405 on a kept
    // connection leaves the next request at the front of the buffer.
    buffer.remove(0, bodyStart + static_cast<int>(length));
    if (requestLine[0] != "POST")
        return refuse(405, "XML-RPC calls are POSTed to /RPC2\n", close);
    const QByteArray path = requestLine[1];
    // The root path is accepted as well as /RPC2.
    if (path != "/RPC2" && path != "/")
        return refuse(404, "XML-RPC calls are POSTed to /RPC2\n", close);
    request.kind = HttpRequest::Kind::Call;
    request.close = close;
    return request;
}

// ---- Reading a call ---------------------------------------------------------------------

namespace {

// Arrays nest no deeper than this: a body of nested arrays cannot exhaust the stack.
constexpr int maxDepth = 8;

// Declared ahead of its definition because arrays read their items through it recursively.
bool readValue(QXmlStreamReader& xml, Value& out, int depth);

// The contents of <value>, the reader on its start element; leaves it on </value>.
bool readValue(QXmlStreamReader& xml, Value& out, int depth) {
    // The param's value is depth 0, so values nest down to depth 8 and one deeper fails.
    if (depth > maxDepth)
        return false;
    // typed notes that a type element was seen; a second type element inside the same value fails.
    bool typed = false;
    QString untyped;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::Characters) {
            untyped += xml.text();
            continue;
        }
        if (token == QXmlStreamReader::EndElement) {
            // A value without a type element is a string.
            if (!typed)
                out = Value::String(untyped.toStdString());
            // Only a closing </value> ends the value well.
            return xml.name() == QLatin1String("value");
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (typed)
            return false;
        typed = true;
        const QStringRef name = xml.name();
        // Takes one <data> and the <value> items inside it. Any other element fails, and </array>
        // ends the list. An array without <data> is read as empty. The outer loop then goes on to
        // </value>.
        if (name == QLatin1String("array")) {
            std::vector<Value> items;
            bool inData = false;
            while (!xml.atEnd()) {
                const QXmlStreamReader::TokenType t = xml.readNext();
                if (t == QXmlStreamReader::StartElement && xml.name() == QLatin1String("data") && !inData) {
                    inData = true;
                } else if (t == QXmlStreamReader::StartElement && xml.name() == QLatin1String("value") &&
                           inData) {
                    Value item;
                    if (!readValue(xml, item, depth + 1))
                        return false;
                    items.push_back(std::move(item));
                } else if (t == QXmlStreamReader::StartElement) {
                    return false;
                } else if (t == QXmlStreamReader::EndElement && xml.name() == QLatin1String("array")) {
                    break;
                }
            }
            out = Value::Array(std::move(items));
            continue;
        }
        // ErrorOnUnexpectedElement makes any child element inside a scalar an error.
        const QString text = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (xml.hasError())
            return false;
        bool ok = true;
        // int, i4 and i8 are all read as 64-bit integers.
        if (name == QLatin1String("int") || name == QLatin1String("i4") || name == QLatin1String("i8")) {
            out = Value::Int(text.trimmed().toLongLong(&ok));
        } else if (name == QLatin1String("boolean")) {
            const QString t = text.trimmed();
            // Only "0" or "1", after trimming, are accepted, so "true" fails.
            ok = t == "0" || t == "1";
            out = Value::Bool(t == "1");
        } else if (name == QLatin1String("double")) {
            const double v = text.trimmed().toDouble(&ok);
            ok = ok && std::isfinite(v);
            out = Value::Double(v);
        } else if (name == QLatin1String("string")) {
            out = Value::String(text.toStdString());
        } else {
            // struct, base64, dateTime: no method takes them.
            return false;
        }
        if (!ok)
            return false;
    }
    // Input that ends before </value> fails.
    return false;
}

} // namespace

namespace {

// Hamlib's FLRig client puts <?clientid="hamlib(…)"?> after the XML declaration, which is no
// well-formed processing instruction: such instructions are taken out before the XML is read.
QByteArray withoutInstructions(const QByteArray& body) {
    // Drops every <?…?> except an XML declaration that only whitespace precedes. For input of an
    // XML declaration, then another instruction, then <methodCall>, the declaration stays and the
    // second instruction goes. An unclosed <? leaves the rest of the body as it is.
    QByteArray out;
    int from = 0;
    for (int start; (start = body.indexOf("<?", from)) >= 0;) {
        const int end = body.indexOf("?>", start + 2);
        if (end < 0)
            break;
        out += body.mid(from, start - from);
        // The space after xml keeps other instructions whose names begin with xml from being kept.
        if (body.mid(start, 6) == "<?xml " && out.trimmed().isEmpty())
            out += body.mid(start, end + 2 - start);
        from = end + 2;
    }
    out += body.mid(from);
    return out;
}

} // namespace

// Checks start elements only. The first must be methodCall; methodName may come once and params
// once; param is allowed only inside params. Anything else, such as a second methodName, fails. A
// DTD or entity reference fails too. On failure, error says why and nothing is returned.
std::optional<Call> parseCall(const QByteArray& body, std::string& error) {
    QXmlStreamReader xml(withoutInstructions(body));
    Call call;
    bool inCall = false, inParams = false, named = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference) {
            error = "no DTD or entities";
            return std::nullopt;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QStringRef name = xml.name();
        if (!inCall) {
            if (name != QLatin1String("methodCall")) {
                error = "not a methodCall";
                return std::nullopt;
            }
            inCall = true;
        } else if (name == QLatin1String("methodName") && !named) {
            call.method = xml.readElementText().trimmed().toStdString();
            named = true;
        } else if (name == QLatin1String("params") && !inParams) {
            inParams = true;
        } else if (name == QLatin1String("param") && inParams) {
            // <param><value>…</value></param>
            while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::StartElement) {
            }
            if (xml.name() != QLatin1String("value")) {
                error = "a param without a value";
                return std::nullopt;
            }
            Value value;
            if (!readValue(xml, value, 0)) {
                error = "a malformed value";
                return std::nullopt;
            }
            call.params.push_back(std::move(value));
        } else {
            error = "unexpected element " + name.toString().toStdString();
            return std::nullopt;
        }
    }
    if (xml.hasError()) {
        error = "malformed XML: " + xml.errorString().toStdString();
        return std::nullopt;
    }
    if (!named || call.method.empty()) {
        error = "no methodName";
        return std::nullopt;
    }
    return call;
}

// ---- Writing a response -----------------------------------------------------------------

namespace {

// Only <, > and & are escaped, which is enough for element text.
std::string escaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

void writeValue(const Value& value, std::string& out) {
    out += "<value>";
    switch (value.type) {
    case Value::Type::Int:
        out += fmt::format("<i4>{:d}</i4>", value.integer);
        break;
    case Value::Type::Bool:
        out += fmt::format("<boolean>{:d}</boolean>", value.integer ? 1 : 0);
        break;
    case Value::Type::Double:
        // {:f} writes six decimals, so 14.5 goes out as 14.500000.
        out += fmt::format("<double>{:f}</double>", value.real);
        break;
    case Value::Type::String:
        // A string goes without its type element, which the protocol allows: Hamlib's FLRig
        // client reads the text between the value tags as it stands.
        out += escaped(value.text);
        break;
    case Value::Type::Array:
        out += "<array><data>";
        for (const Value& item : value.items)
            writeValue(item, out);
        out += "</data></array>";
        break;
    }
    out += "</value>";
}

constexpr char prolog[] = "<?xml version=\"1.0\"?>\r\n";

} // namespace

// Wraps the one value in a methodResponse under a single param.
std::string response(const Value& value) {
    std::string out = prolog;
    out += "<methodResponse><params><param>";
    writeValue(value, out);
    out += "</param></params></methodResponse>\r\n";
    return out;
}

// A fault is a struct holding faultCode and faultString, with the message escaped.
std::string fault(int code, const std::string& message) {
    std::string out = prolog;
    out += fmt::format("<methodResponse><fault><value><struct>"
                       "<member><name>faultCode</name><value><int>{:d}</int></value></member>"
                       "<member><name>faultString</name><value><string>{}</string></value></member>"
                       "</struct></value></fault></methodResponse>\r\n",
                       code, escaped(message));
    return out;
}

} // namespace XmlRpc
