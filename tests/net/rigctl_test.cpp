// The rigctld protocol without a socket: request lines in, exact answer bytes and the sets
// for the radio out.
#include "net/rigctl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Rigctl::Action;

namespace {

// Builds the fixed radio that every expected answer is written against. For example, frequencyA
// gives the "f" answer 14074000, frequencyB gives 14076500 for "i" and for reads after "V VFOB",
// and split true makes "s" answer "1\nVFOB\n". Each call returns a new state, so a case that edits
// its copy cannot affect another case.
Rigctl::RadioState radio() {
    Rigctl::RadioState state;
    state.powerOn = true;
    // Both frequencies sit inside the 30000 to 56000000 range that the dump_state header
    // advertises, so "F 29999" and "F 56000001" are refused while these values read back.
    state.frequencyA = 14074000;
    state.frequencyB = 14076500;
    state.modeCode = 0xC; // DATA-U
    // Becomes the second line of the "m" and "x" answers, as in "PKTUSB\n3000\n".
    state.passband = 3000;
    // Only the on/off part of "s" comes from here; the transmit VFO printed after it comes from
    // the Session, as SplitReportsTheTransmitVfoSet shows.
    state.split = true;
    state.transmitting = false;
    // Level values come back in two shapes: AF, RF, SQL, RFPOWER and SWR print with six decimals
    // ("0.500000", "1.500000"), while STRENGTH and KEYSPD print as whole numbers ("-12", "25").
    // MICGAIN is absent here, so "L MICGAIN 0.5" is accepted but "l MICGAIN" answers RPRT -5.
    state.levels = {{"AF", 0.5},  {"RF", 1.0},       {"SQL", 0.25}, {"RFPOWER", 0.35},
                    {"SWR", 1.5}, {"STRENGTH", -12}, {"KEYSPD", 25}};
    // NB reads 1 and VOX reads 0. LOCK appears in the function list but is missing from this map,
    // so "u LOCK" answers RPRT -5 rather than -11.
    state.functions = {{"NB", true}, {"VOX", false}};
    return state;
}

// Expected Frequency action. vfoB is true when the set lands on VFO B, which happens for "I" or
// for "F" after the connection chose "V VFOB". Fractional and exponent inputs are expected
// truncated to whole hertz: 14074000.9 gives 14074000 and 7.0745e6 gives 7074500.
Action frequency(long long hertz, bool vfoB = false) {
    Action a;
    a.kind = Action::Kind::Frequency;
    a.hertz = hertz;
    a.vfoB = vfoB;
    return a;
}
// Expected Mode action. The passband is carried as given, so -1 (keep the current width) passes
// through unchanged, and 2400.7 is expected as 2400. "M FM-D 0" is expected as "PKTFM", so the
// mode name is normalised before the action is built.
Action mode(const std::string& name, int passband) {
    Action a;
    a.kind = Action::Kind::Mode;
    a.mode = name;
    a.passband = passband;
    return a;
}
// Shared by Ptt and Split actions. "T 3" is also expected as Ptt on, so any accepted nonzero PTT
// value becomes true.
Action onOff(Action::Kind kind, bool on) {
    Action a;
    a.kind = kind;
    a.on = on;
    return a;
}
// The function name goes into the same level field that Level actions use; only kind tells the two
// apart.
Action function(const std::string& name, bool on) {
    Action a;
    a.kind = Action::Kind::Function;
    a.level = name;
    a.on = on;
    return a;
}
// Expected Level action with the value as given. KEYSPD is the exception: "L KEYSPD 25.5" is
// expected as 25, so that level is truncated to a whole number.
Action level(const std::string& name, double value) {
    Action a;
    a.kind = Action::Kind::Level;
    a.level = name;
    a.value = value;
    return a;
}

// One table row. name labels the test and the failure output, request is a whole input line,
// answer is the exact bytes expected back, and actions lists the sets for the radio in order. An
// empty list means nothing may reach the radio.
struct Exchange {
    const char* name;
    const char* request;
    const char* answer;
    std::vector<Action> actions;
};

// gtest calls this to print a parameter in failure messages; printing only the name keeps it from
// dumping the struct's raw bytes.
void PrintTo(const Exchange& e, std::ostream* out) {
    *out << e.name;
}

class Requests : public ::testing::TestWithParam<Exchange> {};

// Each row gets a new Session and a new radio(), so a VFO choice made by one row cannot colour
// another row's reads.
TEST_P(Requests, AnswerAndSets) {
    Rigctl::Session session;
    // respond parses the line, answers from the given state and session, and returns the text, the
    // actions and whether to close. In the default form a read answers bare values and a set
    // answers only "RPRT n".
    const Rigctl::Reply reply = Rigctl::respond(GetParam().request, radio(), session);
    EXPECT_EQ(reply.text, GetParam().answer);
    EXPECT_EQ(reply.actions, GetParam().actions);
    // No row here contains q, Q or \quit, so none may ask to close; the closing cases are in Quit.
    EXPECT_FALSE(reply.close);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(DefaultForm, Requests, ::testing::Values(
    Exchange{"check_vfo",              "\\chk_vfo",                "0\n", {}},
    Exchange{"power_status",           "\\get_powerstat",          "1\n", {}},
    Exchange{"frequency",              "f",                        "14074000\n", {}},
    Exchange{"frequency_crlf",         "f\r",                      "14074000\n", {}},
    Exchange{"frequency_long_name",    "\\get_freq",               "14074000\n", {}},
    Exchange{"set_frequency",          "F 7074000",                "RPRT 0\n", {frequency(7074000)}},
    Exchange{"set_frequency_decimal",  "F 7074000.000000",         "RPRT 0\n", {frequency(7074000)}},
    Exchange{"set_frequency_exponent", "F 7.0745e6",               "RPRT 0\n", {frequency(7074500)}},
    Exchange{"set_frequency_fraction", "F 14074000.5",             "RPRT 0\n", {frequency(14074000)}},
    Exchange{"set_frequency_fraction_high", "F 14074000.9",        "RPRT 0\n", {frequency(14074000)}},
    Exchange{"set_frequency_long",     "\\set_freq 3573000",       "RPRT 0\n", {frequency(3573000)}},
    Exchange{"mode",                   "m",                        "PKTUSB\n3000\n", {}},
    Exchange{"set_mode",               "M PKTUSB 3000",            "RPRT 0\n", {mode("PKTUSB", 3000)}},
    Exchange{"set_mode_keep_width",    "M CWR -1",                 "RPRT 0\n", {mode("CWR", -1)}},
    Exchange{"set_mode_width_fraction", "M USB 2400.7",            "RPRT 0\n", {mode("USB", 2400)}},
    Exchange{"set_mode_data_fm_name",  "M FM-D 0",                 "RPRT 0\n", {mode("PKTFM", 0)}},
    Exchange{"vfo",                    "v",                        "VFOA\n", {}},
    Exchange{"set_vfo",                "V VFOB",                   "RPRT 0\n", {}},
    Exchange{"ptt",                    "t",                        "0\n", {}},
    Exchange{"key",                    "T 1",                      "RPRT 0\n", {onOff(Action::Kind::Ptt, true)}},
    Exchange{"key_data",               "T 3",                      "RPRT 0\n", {onOff(Action::Kind::Ptt, true)}},
    Exchange{"unkey",                  "T 0",                      "RPRT 0\n", {onOff(Action::Kind::Ptt, false)}},
    Exchange{"split",                  "s",                        "1\nVFOB\n", {}},
    Exchange{"set_split",              "S 1 VFOB",                 "RPRT 0\n", {onOff(Action::Kind::Split, true)}},
    Exchange{"split_off",              "S 0 VFOA",                 "RPRT 0\n", {onOff(Action::Kind::Split, false)}},
    Exchange{"split_frequency",        "i",                        "14076500\n", {}},
    Exchange{"set_split_frequency",    "I 14080000",               "RPRT 0\n", {frequency(14080000, true)}},
    Exchange{"split_mode",             "x",                        "PKTUSB\n3000\n", {}},
    Exchange{"set_split_mode",         "X USB 2400",               "RPRT 0\n", {mode("USB", 2400)}},
    Exchange{"strength",               "l STRENGTH",               "-12\n", {}},
    Exchange{"af",                     "l AF",                     "0.500000\n", {}},
    Exchange{"rf",                     "l RF",                     "1.000000\n", {}},
    Exchange{"squelch",                "l SQL",                    "0.250000\n", {}},
    Exchange{"power",                  "l RFPOWER",                "0.350000\n", {}},
    Exchange{"set_af",                 "L AF 0.75",                "RPRT 0\n", {level("AF", 0.75)}},
    Exchange{"set_power",              "L RFPOWER 0.1",            "RPRT 0\n", {level("RFPOWER", 0.1)}},
    Exchange{"vfo_info",               "\\get_vfo_info VFOB",      "14076500\nPKTUSB\n3000\n1\n0\n", {}},
    Exchange{"lock_mode",              "\\get_lock_mode",          "0\nRPRT 0\n", {}},
    Exchange{"swr",                    "l SWR",                    "1.500000\n", {}},
    Exchange{"key_speed",              "l KEYSPD",                 "25\n", {}},
    Exchange{"set_key_speed",          "L KEYSPD 25",              "RPRT 0\n", {level("KEYSPD", 25)}},
    Exchange{"set_key_speed_fraction", "L KEYSPD 25.5",            "RPRT 0\n", {level("KEYSPD", 25)}},
    Exchange{"set_mic_gain",           "L MICGAIN 0.5",            "RPRT 0\n", {level("MICGAIN", 0.5)}},
    Exchange{"set_preamp",             "L PREAMP 10",              "RPRT 0\n", {level("PREAMP", 10)}},
    Exchange{"function",               "u NB",                     "1\n", {}},
    Exchange{"function_off",           "u VOX",                    "0\n", {}},
    Exchange{"set_function",           "U TUNER 1",                "RPRT 0\n", {function("TUNER", true)}},
    Exchange{"set_function_off",       "U NB 0",                   "RPRT 0\n", {function("NB", false)}},
    Exchange{"mode_list",              "M ?",                      "AM CW USB LSB RTTY FM CWR RTTYR PKTLSB PKTUSB PKTFM \nRPRT 0\n", {}},
    Exchange{"vfo_choices",            "V ?",                      "VFOA VFOB currVFO \nRPRT 0\n", {}},
    Exchange{"level_list",             "l ?",                      "PREAMP ATT AF RF SQL NR RFPOWER MICGAIN KEYSPD COMP SWR ALC STRENGTH RFPOWER_METER \n", {}},
    Exchange{"set_level_list",         "L ?",                      "PREAMP ATT AF RF SQL NR RFPOWER MICGAIN KEYSPD COMP \nRPRT 0\n", {}},
    Exchange{"function_list",          "u ?",                      "NB COMP VOX ANF NR MON LOCK TUNER \n", {}},
    Exchange{"set_function_list",      "U ?",                      "NB COMP VOX ANF NR MON LOCK TUNER \nRPRT 0\n", {}},
    Exchange{"vfo_list",               "\\get_vfo_list",           "VFOA VFOB \n", {}},
    Exchange{"modes",                  "\\get_modes",              "AM CW USB LSB RTTY FM CWR RTTYR PKTLSB PKTUSB PKTFM\n", {}},
    Exchange{"rig_info",               "\\get_rig_info",
             "VFO=Main Freq=14074000 Mode=PKTUSB Width=3000 RX=1 TX=0\n"
             "VFO=Sub Freq=14076500 Mode=PKTUSB Width=3000 RX=0 TX=1\n"
             "Split=1 SatMode=0\nRig=FT-891\nApp=Corvane\nVersion=1\nCRC=0x192b53ac\n\n", {}},
    Exchange{"tab_separated",          "F\t7074000",               "RPRT 0\n", {frequency(7074000)}},
    Exchange{"surrounding_spaces",     "  f  ",                    "14074000\n", {}}
), [](const auto& info) { return std::string(info.param.name); });

// In the extended form, "+" puts the command name with its echoed arguments, each labelled value
// and the closing "RPRT 0" on separate lines. ";" and "|" use that character as the separator and
// end with a single newline. chk_vfo is answered differently: "+" gives only "ChkVFO: 0\n", and
// ";" or "|" add an empty line. A refused set still echoes its arguments before "RPRT -1".
INSTANTIATE_TEST_SUITE_P(ExtendedForm, Requests, ::testing::Values(
    Exchange{"frequency",              "+f",                       "get_freq:\nFrequency: 14074000\nRPRT 0\n", {}},
    Exchange{"frequency_semicolon",    ";f",                       "get_freq:;Frequency: 14074000;RPRT 0\n", {}},
    Exchange{"frequency_bar",          "|f",                       "get_freq:|Frequency: 14074000|RPRT 0\n", {}},
    Exchange{"set_frequency",          ";F 7074000",               "set_freq: 7074000;RPRT 0\n", {frequency(7074000)}},
    Exchange{"mode",                   "+m",                       "get_mode:\nMode: PKTUSB\nPassband: 3000\nRPRT 0\n", {}},
    Exchange{"set_mode",               ";M USB 2400",              "set_mode: USB 2400;RPRT 0\n", {mode("USB", 2400)}},
    Exchange{"vfo",                    ";v",                       "get_vfo:;VFO: VFOA;RPRT 0\n", {}},
    Exchange{"ptt",                    ";t",                       "get_ptt:;PTT: 0;RPRT 0\n", {}},
    Exchange{"key",                    ";T 1",                     "set_ptt: 1;RPRT 0\n", {onOff(Action::Kind::Ptt, true)}},
    Exchange{"split",                  ";s",                       "get_split_vfo:;Split: 1;TX VFO: VFOB;RPRT 0\n", {}},
    Exchange{"set_split",              ";S 1 VFOB",                "set_split_vfo: 1 VFOB;RPRT 0\n", {onOff(Action::Kind::Split, true)}},
    Exchange{"split_frequency",        ";i",                       "get_split_freq:;TX Frequency: 14076500;RPRT 0\n", {}},
    Exchange{"split_mode",             ";x",                       "get_split_mode:;TX Mode: PKTUSB;TX Passband: 3000;RPRT 0\n", {}},
    Exchange{"level",                  ";l AF",                    "get_level: AF;0.500000;RPRT 0\n", {}},
    Exchange{"strength",               "+l STRENGTH",              "get_level: STRENGTH\n-12\nRPRT 0\n", {}},
    Exchange{"set_level",              ";L SQL 0.5",               "set_level: SQL 0.5;RPRT 0\n", {level("SQL", 0.5)}},
    Exchange{"power_status",           ";\\get_powerstat",         "get_powerstat:;Power Status: 1;RPRT 0\n", {}},
    Exchange{"check_vfo",              "+\\chk_vfo",               "ChkVFO: 0\n", {}},
    Exchange{"check_vfo_semicolon",    ";\\chk_vfo",               "ChkVFO: 0\n\n", {}},
    Exchange{"check_vfo_bar",          "|\\chk_vfo",               "ChkVFO: 0\n\n", {}},
    Exchange{"vfo_info",               ";\\get_vfo_info VFOA",     "get_vfo_info: VFOA;Freq: 14074000;Mode: PKTUSB;Width: 3000;Split: 1;SatMode: 0;RPRT 0\n", {}},
    Exchange{"lock_mode",              ";\\get_lock_mode",         "get_lock_mode:;Locked: 0;RPRT 0\n", {}},
    Exchange{"refused_set",            ";F 99",                    "set_freq: 99;RPRT -1\n", {}},
    Exchange{"refused_level",          "+l VOXGAIN",               "get_level: VOXGAIN\nRPRT -11\n", {}},
    Exchange{"swr",                    "+l SWR",                   "get_level: SWR\n1.500000\nRPRT 0\n", {}},
    Exchange{"key_speed",              ";l KEYSPD",                "get_level: KEYSPD;25;RPRT 0\n", {}},
    Exchange{"function",               "+u NB",                    "get_func: NB\n1\nRPRT 0\n", {}},
    Exchange{"set_function",           "+U VOX 1",                 "set_func: VOX 1\nRPRT 0\n", {function("VOX", true)}},
    Exchange{"vfo_list",               "+\\get_vfo_list",          "get_vfo_list:\nVFOs: VFOA VFOB \nRPRT 0\n", {}}
), [](const auto& info) { return std::string(info.param.name); });

// One-letter commands follow each other with or without blanks; each takes its arguments' words
// and the next word starts the next command. Each command has its own form prefix.
INSTANTIATE_TEST_SUITE_P(SeveralOnOneLine, Requests, ::testing::Values(
    Exchange{"two_reads",              "fm",                       "14074000\nPKTUSB\n3000\n", {}},
    Exchange{"poll",                   "fmv",                      "14074000\nPKTUSB\n3000\nVFOA\n", {}},
    Exchange{"poll_extended_first",    "+fmv",                     "get_freq:\nFrequency: 14074000\nRPRT 0\nPKTUSB\n3000\nVFOA\n", {}},
    Exchange{"poll_semicolon_first",   ";fm",                      "get_freq:;Frequency: 14074000;RPRT 0\nPKTUSB\n3000\n", {}},
    Exchange{"prefix_on_the_second",   "f+m",                      "14074000\nget_mode:\nMode: PKTUSB\nPassband: 3000\nRPRT 0\n", {}},
    Exchange{"with_split_mode",        "fmx",                      "14074000\nPKTUSB\n3000\nPKTUSB\n3000\n", {}},
    Exchange{"blanks_between",         "f m  v",                   "14074000\nPKTUSB\n3000\nVFOA\n", {}},
    Exchange{"set_then_read",          "F 14195000 v",             "RPRT 0\nVFOA\n", {frequency(14195000)}},
    Exchange{"two_sets",               "F 7074000 M USB 2400",     "RPRT 0\nRPRT 0\n", {frequency(7074000), mode("USB", 2400)}},
    Exchange{"argument_without_blank", "F7074000 m",               "RPRT 0\nPKTUSB\n3000\n", {frequency(7074000)}},
    Exchange{"key_then_unkey",         "T 1 T 0",                  "RPRT 0\nRPRT 0\n", {onOff(Action::Kind::Ptt, true), onOff(Action::Kind::Ptt, false)}},
    Exchange{"vfo_choice_then_read",   "V VFOB f",                 "RPRT 0\n14076500\n", {}},
    Exchange{"read_then_long_name",    "f\\chk_vfo",               "14074000\n0\n", {}},
    Exchange{"long_name_then_read",    "\\chk_vfo f",              "0\n14074000\n", {}},
    Exchange{"refused_set_then_read",  "F abc f",                  "RPRT -1\n14074000\n", {}},
    Exchange{"read_with_argument",     "f VFOA",                   "14074000\nRPRT -1\n", {}},
    Exchange{"missing_arguments_last", "fM",                       "14074000\nRPRT -1\n", {}},
    Exchange{"unknown_ends_the_line",  "fzm",                      "14074000\nRPRT -11\n", {}},
    Exchange{"too_many_arguments",     "F 7074000 7075000",        "RPRT 0\nRPRT -11\n", {frequency(7074000)}}
), [](const auto& info) { return std::string(info.param.name); });

// Neither kind closes the connection, and neither sends anything to the radio.
INSTANTIATE_TEST_SUITE_P(MalformedAndUnknown, Requests, ::testing::Values(
    Exchange{"unknown_letter",         "z",                        "RPRT -11\n", {}},
    Exchange{"unknown_long_name",      "\\set_lock_mode 1",        "RPRT -11\n", {}},
    Exchange{"unknown_extended",       "+\\set_parm BACKLIGHT 1",  "RPRT -11\n", {}},
    Exchange{"binary_garbage",         "\x01\xff\x7f",             "RPRT -11\n", {}},
    Exchange{"frequency_not_a_number", "F abc",                    "RPRT -1\n", {}},
    Exchange{"frequency_missing",      "F",                        "RPRT -1\n", {}},
    Exchange{"frequency_trailing",     "F 7074000x",               "RPRT -1\n", {}},
    Exchange{"frequency_below_radio",  "F 29999",                  "RPRT -1\n", {}},
    Exchange{"frequency_above_radio",  "F 56000001",               "RPRT -1\n", {}},
    Exchange{"frequency_not_finite",   "F nan",                    "RPRT -1\n", {}},
    Exchange{"mode_unknown",           "M WFM 0",                  "RPRT -1\n", {}},
    Exchange{"mode_without_passband",  "M USB",                    "RPRT -1\n", {}},
    Exchange{"passband_negative",      "M USB -5",                 "RPRT -1\n", {}},
    Exchange{"vfo_unknown",            "V VFOC",                   "RPRT -1\n", {}},
    Exchange{"ptt_out_of_range",       "T 4",                      "RPRT -1\n", {}},
    Exchange{"ptt_word",               "T on",                     "RPRT -1\n", {}},
    Exchange{"split_bad_state",        "S 2 VFOB",                 "RPRT -1\n", {}},
    Exchange{"split_bad_vfo",          "S 1 VFOX",                 "RPRT -1\n", {}},
    Exchange{"split_missing_vfo",      "S 1",                      "RPRT -1\n", {}},
    Exchange{"level_missing",          "l",                        "RPRT -1\n", {}},
    Exchange{"level_not_served",       "l VOXGAIN",                "RPRT -11\n", {}},
    Exchange{"level_unknown_value",    "l MICGAIN",                "RPRT -5\n", {}},
    Exchange{"function_not_served",    "U TONE 1",                 "RPRT -11\n", {}},
    Exchange{"function_unknown_value", "u LOCK",                   "RPRT -5\n", {}},
    Exchange{"morse_not_served",       "b CQ",                     "RPRT -11\n", {}},
    Exchange{"function_bad_value",     "U NB on",                  "RPRT -1\n", {}},
    Exchange{"key_speed_too_low",      "L KEYSPD 3",               "RPRT -1\n", {}},
    Exchange{"swr_read_only",          "L SWR 1",                  "RPRT -11\n", {}},
    Exchange{"vfo_mode_set",           "F VFOA 14074000",          "RPRT -1\n", {}},
    Exchange{"vfo_mode_mode",          "M VFOA USB 2400",          "RPRT -1\n", {}},
    Exchange{"vfo_mode_level",         "l VFOA SWR",               "RPRT -1\n", {}},
    Exchange{"level_read_only",        "L STRENGTH 0.5",           "RPRT -11\n", {}},
    Exchange{"level_above_one",        "L AF 1.5",                 "RPRT -1\n", {}},
    Exchange{"level_negative",         "L AF -0.1",                "RPRT -1\n", {}},
    Exchange{"vfo_info_bad_vfo",       "\\get_vfo_info Main",      "RPRT -1\n", {}},
    Exchange{"prefix_alone",           "+",                        "RPRT -1\n", {}},
    Exchange{"empty_line",             "",                         "", {}},
    Exchange{"blank_line",             "  \r",                     "", {}}
), [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// The client's first request: a block it parses line by line, ended by "done".
TEST(DumpState, LayoutTheClientParses) {
    // dump_state is the first thing a client asks for; a new session is enough because the block
    // depends on no connection choice.
    Rigctl::Session session;
    const std::string text = Rigctl::respond("\\dump_state", radio(), session).text;
    // The default-form answer must equal dumpState() byte for byte, so respond adds nothing around
    // the block.
    EXPECT_EQ(text, Rigctl::dumpState());
    // rfind with start position 0 is a starts-with check. The fixed header includes the range
    // 30000.000000 to 56000000.000000 that the frequency range checks in MalformedAndUnknown
    // enforce.
    EXPECT_EQ(text.rfind("1\n2\n0\n30000.000000 56000000.000000 0x1dbf -1 -1 0x3 0x1\n0 0 0 0 0 0 0\n", 0),
              0u);
    // ASSERT rather than EXPECT, so that substr below is never reached on a text shorter than five
    // bytes.
    ASSERT_GE(text.size(), 5u);
    EXPECT_EQ(text.substr(text.size() - 5), "done\n");
    // The functions (NB COMP VOX ANF NR MON LOCK TUNER) got and set, the levels got (with the
    // meters) and set: the clients poll what these list.
    EXPECT_NE(text.find("\n12 \n0x4001130e\n0x4001130e\n0x17001713b\n0x1713b\n0x0\n0x0\n"), std::string::npos)
        << text;
    // The extended form wraps the identical block with a "dump_state:" header line and a trailing
    // "RPRT 0" and changes nothing inside it.
    EXPECT_EQ(Rigctl::respond("+\\dump_state", radio(), session).text, "dump_state:\n" + text + "RPRT 0\n");
}

// "V VFOB" points this connection's f, F and get_vfo_info at VFO B; "currVFO" keeps it.
TEST(Session, VfoChoiceFollowsTheConnection) {
    // One session is reused across every call below, because the VFO choice lives in it and not in
    // the radio state.
    Rigctl::Session session;
    const Rigctl::RadioState state = radio();
    EXPECT_EQ(Rigctl::respond("V VFOB", state, session).text, "RPRT 0\n");
    EXPECT_EQ(Rigctl::respond("v", state, session).text, "VFOB\n");
    // After "V VFOB", a plain "f" reads frequencyB (14076500) instead of frequencyA.
    EXPECT_EQ(Rigctl::respond("f", state, session).text, "14076500\n");
    // A set on a connection pointed at VFO B produces a Frequency action with vfoB true, the same
    // action that "I" would give.
    EXPECT_EQ(Rigctl::respond("F 14070000", state, session).actions,
              std::vector<Action>{frequency(14070000, true)});
    // currVFO leaves the earlier choice in place, so get_vfo_info currVFO still starts with VFO
    // B's 14076500 (9 bytes including the newline).
    EXPECT_EQ(Rigctl::respond("V currVFO", state, session).text, "RPRT 0\n");
    EXPECT_EQ(Rigctl::respond("\\get_vfo_info currVFO", state, session).text.substr(0, 9), "14076500\n");
    EXPECT_EQ(Rigctl::respond("V VFOA", state, session).text, "RPRT 0\n");
    EXPECT_EQ(Rigctl::respond("f", state, session).text, "14074000\n");
    // Another connection has its own choice.
    Rigctl::Session other;
    // A new Session starts on VFO A whatever another session chose.
    EXPECT_EQ(Rigctl::respond("v", state, other).text, "VFOA\n");
}

// With the radio's port closed the radio is off for the clients: the power status reads 0, the
// other reads of the radio and every set fail; what the connection itself holds still answers.
TEST(PortClosed, PowerReadsOffAndTheRestFails) {
    // Everything else stays as radio() sets it, so each failure below comes from portOpen alone.
    Rigctl::RadioState state = radio();
    state.portOpen = false;
    struct Case {
        const char* request;
        const char* answer;
    };
    // Sets with valid arguments answer RPRT -6, but "F 1" answers RPRT -1, so argument checks run
    // before the port check. "V VFOB" and the "v" in "fmv" still answer because they only touch
    // the session. Power status reads 0 rather than failing. The extended ";T 1" still echoes its
    // arguments before the error, and a failure does not stop the rest of the line.
    const Case cases[] = {{"F 7074000", "RPRT -6\n"},
                          {";T 1", "set_ptt: 1;RPRT -6\n"},
                          {"M USB 0", "RPRT -6\n"},
                          {"L AF 0.5", "RPRT -6\n"},
                          {"F 1", "RPRT -1\n"},
                          {"V VFOB", "RPRT 0\n"},
                          {"\\get_powerstat", "0\n"},
                          {"+\\get_powerstat", "get_powerstat:\nPower Status: 0\nRPRT 0\n"},
                          {"f", "RPRT -6\n"},
                          {"fmv", "RPRT -6\nRPRT -6\nVFOA\n"},
                          {"l SWR", "RPRT -6\n"},
                          {"u NB", "RPRT -6\n"},
                          {"F 7074000 f", "RPRT -6\nRPRT -6\n"},
                          {"S 1 VFOA s", "RPRT -6\nRPRT -6\n"}};
    // Each case gets a new session so that "V VFOB" cannot change a later case's answer.
    for (const Case& c : cases) {
        Rigctl::Session session;
        const Rigctl::Reply reply = Rigctl::respond(c.request, state, session);
        EXPECT_EQ(reply.text, c.answer) << c.request;
        // No case may produce an action, including the ones whose text answers RPRT 0.
        EXPECT_TRUE(reply.actions.empty()) << c.request;
    }
}

// A value the radio has not reported (since the line came back, or since it was switched on)
// answers rigctld's timeout, as a radio that does not answer a read; the others still answer.
TEST(UnknownValues, ReadsFailWithTimeout) {
    // forget edits one copy of radio() to drop a single reported value, so each case tests one
    // missing value against an otherwise full state.
    struct Case {
        const char* name;
        void (*forget)(Rigctl::RadioState&);
        const char* request;
        const char* answer;
    };
    // A missing frequency fails only "f" with RPRT -5, and m and v on the same line still answer.
    // In "+m", a missing width gives the header and then RPRT -5, with no Mode line. With modeCode
    // 0xD and no passband, "AM\n3000\n" still answers, so that mode's width does not depend on the
    // passband. The comma operator runs both statements in that lambda. lowerSideband turns the
    // same modeCode 0xC into PKTLSB.
    const Case cases[] = {
        {"frequency", [](Rigctl::RadioState& s) { s.frequencyA.reset(); }, "fmv",
         "RPRT -5\nPKTUSB\n3000\nVFOA\n"},
        {"mode", [](Rigctl::RadioState& s) { s.modeCode.reset(); }, "m", "RPRT -5\n"},
        {"width", [](Rigctl::RadioState& s) { s.passband.reset(); }, "+m", "get_mode:\nRPRT -5\n"},
        {"fixed_width", [](Rigctl::RadioState& s) { s.passband.reset(), s.modeCode = 0xD; }, "m",
         "AM\n3000\n"},
        {"ptt", [](Rigctl::RadioState& s) { s.transmitting.reset(); }, "t", "RPRT -5\n"},
        {"split", [](Rigctl::RadioState& s) { s.split.reset(); }, "s", "RPRT -5\n"},
        {"power", [](Rigctl::RadioState& s) { s.powerOn.reset(); }, "\\get_powerstat", "RPRT -5\n"},
        {"level", [](Rigctl::RadioState& s) { s.levels.erase("AF"); }, "l AF", "RPRT -5\n"},
        {"lower_sideband", [](Rigctl::RadioState& s) { s.lowerSideband = true; }, "m", "PKTLSB\n3000\n"},
    };
    // A new radio() per case, so only the one forgotten value differs from the defaults.
    for (const Case& c : cases) {
        Rigctl::RadioState state = radio();
        c.forget(state);
        Rigctl::Session session;
        EXPECT_EQ(Rigctl::respond(c.request, state, session).text, c.answer) << c.name;
    }
}

// "q" is answered, then closes; what follows it on the line is not served.
TEST(Quit, AnswersThenCloses) {
    // actions is a vector, so a case can show that a set made before q still reaches the radio.
    struct Case {
        const char* line;
        const char* answer;
        std::vector<Action> actions;
    };
    // q, Q and \quit all close, and a "+" or ";" prefix adds no header to the quit answer.
    // Requests before q are served ("fq" answers the frequency first, and "F 7074000 q" keeps its
    // action), but nothing after q is served: "qf" and "q F 7074000" give only "RPRT 0".
    const Case cases[] = {
        {"q", "RPRT 0\n", {}},
        {"Q", "RPRT 0\n", {}},
        {"\\quit", "RPRT 0\n", {}},
        {"+q", "RPRT 0\n", {}},
        {";q", "RPRT 0\n", {}},
        {"fq", "14074000\nRPRT 0\n", {}},
        {"qf", "RPRT 0\n", {}},
        {"q F 7074000", "RPRT 0\n", {}},
        {"F 7074000 q", "RPRT 0\nRPRT 0\n", {frequency(7074000)}},
    };
    for (const Case& c : cases) {
        Rigctl::Session session;
        const Rigctl::Reply reply = Rigctl::respond(c.line, radio(), session);
        // close is required in every case, unlike the Requests rows, which require it false.
        EXPECT_TRUE(reply.close) << c.line;
        EXPECT_EQ(reply.text, c.answer) << c.line;
        EXPECT_EQ(reply.actions, c.actions) << c.line;
    }
}

// "s" reports the transmit VFO the connection set, with split on or off.
TEST(Session, SplitReportsTheTransmitVfoSet) {
    // set is sent first and its answer ignored; radioSplit then replaces the radio's split flag
    // before read is sent.
    struct Case {
        const char* set;
        bool radioSplit;
        const char* read;
        const char* answer;
    };
    // The VFO printed after the split flag is the one the session stored, even with split off ("S
    // 0 VFOB" gives "0\nVFOB"). A refused "S 1 VFOX" stores nothing. When nothing is stored, the
    // printed VFO follows the radio: VFOB with split on, VFOA with split off.
    const Case cases[] = {
        {"S 1 VFOA", true, "s", "1\nVFOA\n"},
        {"S 1 VFOA", true, "+s", "get_split_vfo:\nSplit: 1\nTX VFO: VFOA\nRPRT 0\n"},
        {"S 1 VFOB", true, "s", "1\nVFOB\n"},
        {"S 0 VFOB", false, "s", "0\nVFOB\n"},
        {"S 0 VFOA", false, "s", "0\nVFOA\n"},
        {"S 1 VFOX", true, "s", "1\nVFOB\n"},
        {"", false, "s", "0\nVFOA\n"},
    };
    for (const Case& c : cases) {
        Rigctl::Session session;
        Rigctl::RadioState state = radio();
        // The empty set in the last case produces an empty answer and stores nothing, leaving the
        // session at its starting state.
        Rigctl::respond(c.set, state, session);
        // Assigned after the set, so the split flag in the answer reflects the radio, not the S
        // command; S itself only queues an action.
        state.split = c.radioSplit;
        EXPECT_EQ(Rigctl::respond(c.read, state, session).text, c.answer) << c.set;
    }
}

// What the clients send, captured through a logging proxy, in turn on one connection, each line
// with the answer rigctld gives in the default form and in the extended one ("+" before it).
struct Turn {
    // The line as a client sent it, without any prefix.
    const char* request;
    // Exact default-form answer bytes.
    const char* answer;
    // Exact answer when "+" is put before the request. Multi-command lines and q show how far the
    // prefix reaches: "+fmv" applies it only to f, and "+q" still answers plain "RPRT 0".
    const char* extended;
};
// client names the instantiated test; turns run in order on one connection.
struct Conversation {
    const char* client;
    std::vector<Turn> turns;
};

// Prints only the client name so failure output stays readable.
void PrintTo(const Conversation& c, std::ostream* out) {
    *out << c.client;
}

class Clients : public ::testing::TestWithParam<Conversation> {};

// Runs each conversation twice, first in the default form and then with every line prefixed by
// "+". Each pass uses a new Session that is kept across all of that pass's turns, so "V VFOB"
// makes the following "F 14076500" and "f" act on VFO B, and "V VFOA" moves them back.
TEST_P(Clients, EveryLineAnsweredAsRigctldAnswersIt) {
    for (const bool extended : {false, true}) {
        Rigctl::Session session;
        for (const Turn& turn : GetParam().turns) {
            // The prefix goes only before the whole line, so later commands on the same line stay
            // in the default form.
            const std::string request = extended ? std::string("+") + turn.request : turn.request;
            // radio() is rebuilt for every turn, so sets never change later reads. The "f" answer
            // of 14076500 comes from the session pointing at VFO B, not from the earlier F.
            const Rigctl::Reply reply = Rigctl::respond(request, radio(), session);
            EXPECT_EQ(reply.text, extended ? turn.extended : turn.answer) << request;
        }
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Captured, Clients, ::testing::Values(
    Conversation{"WSJTX", {
        {"\\chk_vfo",          "0\n",                  "ChkVFO: 0\n"},
        {"v",                  "VFOA\n",               "get_vfo:\nVFO: VFOA\nRPRT 0\n"},
        {"s",                  "1\nVFOB\n",            "get_split_vfo:\nSplit: 1\nTX VFO: VFOB\nRPRT 0\n"},
        {"f",                  "14074000\n",           "get_freq:\nFrequency: 14074000\nRPRT 0\n"},
        {"m",                  "PKTUSB\n3000\n",       "get_mode:\nMode: PKTUSB\nPassband: 3000\nRPRT 0\n"},
        {"t",                  "0\n",                  "get_ptt:\nPTT: 0\nRPRT 0\n"},
        {"F 14074000",         "RPRT 0\n",             "set_freq: 14074000\nRPRT 0\n"},
        {"\\get_lock_mode",    "0\nRPRT 0\n",          "get_lock_mode:\nLocked: 0\nRPRT 0\n"},
        {"M PKTUSB -1",        "RPRT 0\n",             "set_mode: PKTUSB -1\nRPRT 0\n"},
        {"X PKTUSB -1",        "RPRT 0\n",             "set_split_mode: PKTUSB -1\nRPRT 0\n"},
        {"S 1 VFOB",           "RPRT 0\n",             "set_split_vfo: 1 VFOB\nRPRT 0\n"},
        {"V VFOB",             "RPRT 0\n",             "set_vfo: VFOB\nRPRT 0\n"},
        {"F 14076500",         "RPRT 0\n",             "set_freq: 14076500\nRPRT 0\n"},
        {"f",                  "14076500\n",           "get_freq:\nFrequency: 14076500\nRPRT 0\n"},
        {"V VFOA",             "RPRT 0\n",             "set_vfo: VFOA\nRPRT 0\n"},
        {"T 1",                "RPRT 0\n",             "set_ptt: 1\nRPRT 0\n"},
        {"T 0",                "RPRT 0\n",             "set_ptt: 0\nRPRT 0\n"},
        {"l RFPOWER",          "0.350000\n",           "get_level: RFPOWER\n0.350000\nRPRT 0\n"},
        {"l SWR",              "1.500000\n",           "get_level: SWR\n1.500000\nRPRT 0\n"},
        {"q",                  "RPRT 0\n",             "RPRT 0\n"}}},
    Conversation{"fldigi", {
        {"T 0",                "RPRT 0\n",             "set_ptt: 0\nRPRT 0\n"},
        {"T 0",                "RPRT 0\n",             "set_ptt: 0\nRPRT 0\n"},
        {"f",                  "14074000\n",           "get_freq:\nFrequency: 14074000\nRPRT 0\n"},
        {"m",                  "PKTUSB\n3000\n",       "get_mode:\nMode: PKTUSB\nPassband: 3000\nRPRT 0\n"},
        {"M PKTUSB 2400",      "RPRT 0\n",             "set_mode: PKTUSB 2400\nRPRT 0\n"},
        {"T 3",                "RPRT 0\n",             "set_ptt: 3\nRPRT 0\n"},
        {"T 0",                "RPRT 0\n",             "set_ptt: 0\nRPRT 0\n"}}},
    Conversation{"CQRLOG", {
        {"fmv",                "14074000\nPKTUSB\n3000\nVFOA\n",
                               "get_freq:\nFrequency: 14074000\nRPRT 0\nPKTUSB\n3000\nVFOA\n"},
        {"F 14195000",         "RPRT 0\n",             "set_freq: 14195000\nRPRT 0\n"},
        {"M USB 1800",         "RPRT 0\n",             "set_mode: USB 1800\nRPRT 0\n"},
        {"M CW 500",           "RPRT 0\n",             "set_mode: CW 500\nRPRT 0\n"}}},
    Conversation{"Log4OM", {
        {"\\get_vfo_info VFOA", "14074000\nPKTUSB\n3000\n1\n0\n",
                               "get_vfo_info: VFOA\nFreq: 14074000\nMode: PKTUSB\nWidth: 3000\nSplit: 1\nSatMode: 0\nRPRT 0\n"},
        {"\\get_vfo_list",     "VFOA VFOB \n",          "get_vfo_list:\nVFOs: VFOA VFOB \nRPRT 0\n"},
        {"\\get_modes",        "AM CW USB LSB RTTY FM CWR RTTYR PKTLSB PKTUSB PKTFM\n",
                               "get_modes:\nModes: AM CW USB LSB RTTY FM CWR RTTYR PKTLSB PKTUSB PKTFM\nRPRT 0\n"}}}
), [](const auto& info) { return std::string(info.param.client); });
// clang-format on

Action morse(const std::string& text) {
    // Expected Morse action: only kind and text are filled in, and the text is expected in upper
    // case as the radio's memory would hold it.
    Action a;
    a.kind = Action::Kind::Morse;
    a.text = text;
    return a;
}

// The radio keys text only from a keyer memory: a program's CW goes through memory 5 when the
// operator allows it, as one memory's worth of what the keyer sends, the rest of the line
// being the text.
TEST(Morse, SentOnlyWhenAllowedAndKeyable) {
    // request is a std::string so that one case can be built as "b " followed by 50 'E'
    // characters.
    struct Case {
        const char* name;
        bool allowed;
        std::string request;
        const char* answer;
        std::vector<Action> actions;
    };
    // Without permission, "b" answers RPRT -11 as if not served. With permission, lower case is
    // raised, and text containing ';' or '*' is refused with RPRT -1. So are empty text and 50
    // characters, which is more than one memory holds. stop_morse stays unserved either way. The
    // extended form echoes the text before RPRT 0.
    const Case cases[] = {
        {"not allowed", false, "b CQ TEST", "RPRT -11\n", {}},
        {"short name", true, "b cq test de n0call", "RPRT 0\n", {morse("CQ TEST DE N0CALL")}},
        {"long name", true, "\\send_morse 5NN TU", "RPRT 0\n", {morse("5NN TU")}},
        {"extended", true, "+\\send_morse CQ", "send_morse: CQ\nRPRT 0\n", {morse("CQ")}},
        {"a command in the text", true, "b CQ;FA7000000;", "RPRT -1\n", {}},
        {"not keyable", true, "b CQ*", "RPRT -1\n", {}},
        {"empty", true, "b", "RPRT -1\n", {}},
        {"longer than a memory", true, "b " + std::string(50, 'E'), "RPRT -1\n", {}},
        {"stop is not served", true, "\\stop_morse", "RPRT -11\n", {}},
    };
    for (const Case& c : cases) {
        Rigctl::RadioState state = radio();
        // The only field changed per case; the rest of radio() is left as is.
        state.morseAllowed = c.allowed;
        Rigctl::Session session;
        const Rigctl::Reply reply = Rigctl::respond(c.request, state, session);
        EXPECT_EQ(reply.text, c.answer) << c.name;
        EXPECT_EQ(reply.actions, c.actions) << c.name;
    }
}

// The requests of one line, each with its prefix and its arguments.
TEST(LineCutting, RequestsInTurn) {
    // requests is the splitter used on a line before any command is answered; these cases check
    // its output alone.
    struct Case {
        const char* line;
        std::vector<std::string> requests;
    };
    // A letter glued to a command gets a blank inserted ("F7074000" becomes "F 7074000"), but an
    // argument word runs to the next blank, so "F7074000m" stays one request and ";m" only starts
    // a new one after a blank. Cutting stops at an unknown letter ("fzm") and after q ("fqm"). A
    // missing argument is left for the command to refuse, a lone "+" becomes its own request, and
    // an empty line gives none.
    const Case cases[] = {
        {"+fmv", {"+f", "m", "v"}},
        {"F7074000 m", {"F 7074000", "m"}},
        {"F7074000m", {"F 7074000m"}},
        {" \\chk_vfo\tf ", {"\\chk_vfo", "f"}},
        {"M USB 2400;m", {"M USB 2400;m"}},
        {"M USB 2400 ;m", {"M USB 2400", ";m"}},
        {"fzm", {"f", "z"}},
        {"fqm", {"f", "q"}},
        {"M USB", {"M USB"}},
        {"f +", {"f", "+"}},
        {"", {}},
    };
    // Each case compares the whole vector, so both an extra request and a missing one fail, and
    // the line is printed with the failure.
    for (const Case& c : cases)
        EXPECT_EQ(Rigctl::requests(c.line), c.requests) << c.line;
}

} // namespace
