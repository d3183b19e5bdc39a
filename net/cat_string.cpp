// The raw CAT commands a program may pass through rig.cat_string.
#include "net/xmlrpc.h"

#include <QString>

#include <algorithm>

namespace XmlRpc {

namespace {

// The commands a program may send as they stand: 'n' a decimal digit, 'h' a hexadecimal one,
// any other character itself. A read is answered by the radio; a set changes what the panel
// follows by the radio's report. Keying (TX, MX), power (PS) and the auto-information (AI,
// which this program's own following of the radio needs) are not among them.
struct CatPattern {
    const char* pattern;
    bool read;
};
// clang-format off
constexpr CatPattern catPatterns[] = {
    // pattern          read
    {"FA;",             true},  {"FAnnnnnnnnn;",  false},
    {"FB;",             true},  {"FBnnnnnnnnn;",  false},
    {"IF;",             true},  {"OI;",           true},
    {"MD0;",            true},  {"MD0h;",         false},
    {"SH0;",            true},  {"SH0nnn;",       false},
    {"ST;",             true},  {"STn;",          false},
    {"TX;",             true},  {"PS;",           true},   {"ID;", true},
    {"SM0;",            true},  {"RMn;",          true},
    {"PC;",             true},  {"PCnnn;",        false},
    {"AG0;",            true},  {"AG0nnn;",       false},
    {"RG0;",            true},  {"RG0nnn;",       false},
    {"SQ0;",            true},  {"SQ0nnn;",       false},
    {"MG;",             true},  {"MGnnn;",        false},
    {"KS;",             true},  {"KSnnn;",        false},
    {"KP;",             true},  {"KPnn;",         false},
    {"BP0n;",           true},  {"BP0nnnn;",      false},
    {"AC;",             true},  {"AC00n;",        false},
    {"NB0;",            true},  {"NB0n;",         false},
    {"NR0;",            true},  {"NR0n;",         false},
    {"NL0;",            true},  {"NL0nnn;",       false},
    {"RL0;",            true},  {"RL0nn;",        false},
    {"RA0;",            true},  {"RA0n;",         false},
    {"PA0;",            true},  {"PA0n;",         false},
    {"NA0;",            true},  {"NA0n;",         false},
    {"LK;",             true},  {"LKn;",          false},
    {"VX;",             true},  {"VXn;",          false},
    {"VG;",             true},  {"VGnnn;",        false},
    {"BI;",             true},  {"BIn;",          false},
    {"EXnnnn;",         true},
    {"KYh;",            false}, {"SV;",           false},
    {"AB;",             false}, {"BA;",           false},
    {"BSnn;",           false}, {"ZI;",           false},
};
// clang-format on

bool matches(const std::string& text, const char* pattern) {
    std::size_t i = 0;
    for (; pattern[i] && i < text.size(); ++i) {
        const char c = text[i];
        const char p = pattern[i];
        const bool ok = p == 'n'   ? c >= '0' && c <= '9'
                        : p == 'h' ? (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')
                                   : c == p;
        if (!ok)
            return false;
    }
    return !pattern[i] && i == text.size();
}

} // namespace

std::optional<std::string> checkedCatCommand(const std::string& text, bool& isRead, std::string& why) {
    std::string command = QString::fromStdString(text).trimmed().toStdString();
    if (command.empty() || command.back() != ';')
        command += ';';
    if (std::count(command.begin(), command.end(), ';') != 1) {
        why = "one command at a time";
        return std::nullopt;
    }
    for (const CatPattern& row : catPatterns)
        if (matches(command, row.pattern)) {
            isRead = row.read;
            return command;
        }
    why = "not a read or set this server passes on: " + command;
    return std::nullopt;
}

} // namespace XmlRpc
