// talvero-machine-sim: a machine set and a relay server on this computer, so
// that the program can be connected and watched recording piles without a
// machine. See the README for how to connect the program to it.
#include "MachineSim.h"
#include "PtyMachine.h"
#include "RelayServer.h"

#include <QCoreApplication>
#include <QStringList>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>

using namespace talvero;

namespace {

// Printed to stdout for --help, and to stderr after an unknown option or a bad value.
const char* kUsage = R"(Usage: talvero-machine-sim [options]
  --tcp PORT           relay server port on 127.0.0.1 (default 8082; 0: any free port)
  --no-tcp             no relay server
  --no-pty             no pseudo-terminal
  --line-rate BYTES_PER_S
                       the pseudo-terminal carries no more bytes a second each way,
                       as the piler's serial line does (38400 baud: 3840; default 0:
                       as fast as the terminal takes them)
  --rate HZ            live frames per second (default 10)
  --depth METRES       depth of each generated pile (default 20)
  --piles N            number of generated piles (default 3)
  --estimation         generated piles carry what the program's three ground estimations need:
                       tubular piles pressed with the chuck and the auger turning, lifted and
                       pressed again at every stroke (the README says which settings to make)
  --loop               start over after the last pile
  --script FILE        piles from a CSV script instead of generated ones
  --location LAT,LON   position in degrees, south and west negative
  --button-delay MS    the data button is pressed this long after a pile ends (default 3000)
  --refuse-start       the machine refuses start of communication
  --compressed         stored data are sent compressed
  --large-blocks       stored data are sent in the block size the program asks for
  --refuse-login       the relay server closes the connection on a login
  --silent-after N     the machine goes silent after its N-th live frame
  --trickle-gap MS     gap between the filler bytes of the fault trickle (default 100; a
                       fraction of a millisecond is allowed: 0.26 fills a line of 3840 bytes/s)
Commands on standard input while it runs:
  button                       press the machine's data button
  fault NAME [COUNT]           bad-xor, garbage, split, wrong-echo, silence, wrong-length,
                               oversized, busy-block, wrong-block, zero-total,
                               first-block-two, trickle (next COUNT replies; trickle:
                               filler bytes that never form a reply, in place of the
                               reply until the next request comes),
                               busy-forever (every compressed data block from then on)
  drop                         drop the connection (the terminal hangs up)
  silent [N]                   go silent after N more live frames (default 0: at once):
                               nothing more is sent, replies included
  resume                       end the silence: the stream goes on where it stopped
  stats                        counts of requests and replies
  quit
)";

bool number(const QString& text, double* value)
{
    bool ok = false;
    *value = text.toDouble(&ok);
    return ok;
}

} // namespace

// Parses the options, builds the piles, starts the relay server and the pseudo-terminal as asked,
// then runs commands from standard input until quit or end of input.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // QCoreApplication::arguments needs the application object built just above. mid(1) drops the
    // program name.
    const QStringList args = QCoreApplication::arguments().mid(1);
    SimOptions options;
    int tcpPort = 8082;
    bool tcp = true;
    bool pty = true;
    int lineRate = 0;
    double depthMetres = 20;
    int pileCount = 3;
    bool estimation = false;
    QString script;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString a = args[i];
        // An option that expects a value but comes last gets an empty string. Every parse below
        // rejects that, so it ends in the bad-value message.
        const QString value = i + 1 < args.size() ? args[i + 1] : QString();
        double v = 0;
        bool ok = true;
        if (a == QLatin1String("--tcp")) {
            tcpPort = value.toInt(&ok);
            ok = ok && tcpPort >= 0 && tcpPort <= 65535;
            // Each option that takes a value skips over it here; a flag does not.
            ++i;
        } else if (a == QLatin1String("--no-tcp")) {
            tcp = false;
        } else if (a == QLatin1String("--no-pty")) {
            pty = false;
        } else if (a == QLatin1String("--line-rate")) {
            lineRate = value.toInt(&ok);
            ok = ok && lineRate >= 0;
            ++i;
        } else if (a == QLatin1String("--rate")) {
            ok = number(value, &options.rateHz) && options.rateHz > 0;
            ++i;
        } else if (a == QLatin1String("--depth")) {
            ok = number(value, &depthMetres) && depthMetres > 0;
            ++i;
        } else if (a == QLatin1String("--piles")) {
            pileCount = value.toInt(&ok);
            ok = ok && pileCount > 0;
            ++i;
        } else if (a == QLatin1String("--estimation")) {
            estimation = true;
        } else if (a == QLatin1String("--loop")) {
            options.loopPiles = true;
        } else if (a == QLatin1String("--script")) {
            script = value;
            ok = !script.isEmpty();
            ++i;
        } else if (a == QLatin1String("--location")) {
            const QStringList parts = value.split(QLatin1Char(','));
            ok = parts.size() == 2 && number(parts[0], &options.latitude)
                 && number(parts[1], &options.longitude);
            ++i;
        } else if (a == QLatin1String("--button-delay")) {
            ok = number(value, &v) && v >= 0;
            // The check uses the double, but the stored value is truncated: 2.7 becomes 2 ms.
            options.buttonDelayMs = static_cast<int>(v);
            ++i;
        } else if (a == QLatin1String("--refuse-start")) {
            // --refuse-start clears bit 0x01 of startStatus, while --compressed and --large-blocks
            // set bits 0x02 and 0x08. All three can be combined.
            options.startStatus &= static_cast<std::uint8_t>(~0x01);
        } else if (a == QLatin1String("--compressed")) {
            options.startStatus |= 0x02;
        } else if (a == QLatin1String("--large-blocks")) {
            options.startStatus |= 0x08;
        } else if (a == QLatin1String("--refuse-login")) {
            options.refuseRelayLogin = true;
        } else if (a == QLatin1String("--trickle-gap")) {
            // Accepts milliseconds from 0.001 to 3.6e6 (one hour). The value is kept as whole
            // microseconds, so 0.26 becomes 260 µs and 0.0004 would round to 0.
            ok = number(value, &v) && v >= 0.001 && v <= 3.6e6;
            options.trickleGap = std::chrono::microseconds(std::llround(v * 1000));
            ++i;
        } else if (a == QLatin1String("--silent-after")) {
            options.silentAfterFrames = value.toInt(&ok);
            ok = ok && options.silentAfterFrames > 0;
            ++i;
        } else {
            std::fputs(kUsage, a == QLatin1String("--help") ? stdout : stderr);
            return a == QLatin1String("--help") ? 0 : 2;
        }
        if (!ok) {
            std::fprintf(stderr, "Bad value for %s\n%s", qPrintable(a), kUsage);
            return 2;
        }
    }

    std::vector<Pile> piles;
    // A script replaces the generated piles, so --piles, --depth and --estimation then have no
    // effect.
    if (!script.isEmpty()) {
        QString error;
        if (!loadPileScript(script, &piles, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    } else {
        // Converts metres to millimetres, truncated: 20 becomes 20000, and 1.2345 becomes 1234.
        // Every generated pile gets the same depth.
        const int depthMm = static_cast<int>(depthMetres * 1000);
        for (int p = 0; p < pileCount; ++p)
            piles.push_back(estimation ? estimationPile(depthMm) : generatedPile(depthMm));
    }

    // One machine set behind the relay server and one piler on the terminal,
    // each with the same piles; the commands below reach both.
    MachineSim relayMachine(piles, options);
    // Both machines are built from the same piles and options, but each is its own object and
    // follows only its own connection.
    MachineSim pilerMachine(piles, options);
    RelayServer relay(relayMachine);
    PtyMachine terminal(pilerMachine, lineRate);
    // The names are printed by stats. Every standard-input command goes through this list, so it
    // reaches both machines.
    const std::pair<const char*, MachineSim*> machines[] = {{"relay", &relayMachine},
                                                            {"terminal", &pilerMachine}};
    QString error;
    if (tcp) {
        // With port 0 the printed port is whatever relay.port() reports after start. Any failure
        // to start ends the program with status 1 before a command is read.
        if (!relay.start(static_cast<std::uint16_t>(tcpPort), &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        std::printf("Relay server listening on 127.0.0.1:%u\n", relay.port());
    }
    if (pty) {
        if (!terminal.start(&error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        // The line rate applies only to the terminal; the relay server is given no rate.
        std::printf("Piler on pseudo-terminal %s", qPrintable(terminal.portPath()));
        if (lineRate > 0)
            std::printf(", %d bytes/s each way", lineRate);
        std::printf("\n");
    }
    std::printf("%zu pile(s), live data at %g Hz. Type \"quit\" to end.\n", piles.size(), options.rateHz);
    // stdout is flushed here and after every command, so output reaches a pipe before the next
    // input is read.
    std::fflush(stdout);

    // Names accepted by the fault command. Any other name makes the whole command fall through to
    // the Unknown command message.
    const std::map<std::string, SimFault> faults = {
        {"bad-xor", SimFault::BadXor},
        {"garbage", SimFault::GarbageBefore},
        {"split", SimFault::SplitFrame},
        {"wrong-echo", SimFault::WrongEcho},
        {"silence", SimFault::Silence},
        {"wrong-length", SimFault::WrongLength},
        {"oversized", SimFault::Oversized},
        {"busy-block", SimFault::BusyBlock},
        {"wrong-block", SimFault::WrongBlockNumber},
        {"zero-total", SimFault::ZeroTotal},
        {"first-block-two", SimFault::FirstBlockTwo},
        {"busy-forever", SimFault::BusyForever},
        {"trickle", SimFault::Trickle},
    };
    std::string line;
    // Reads one line at a time. End of input ends the loop, just as quit does.
    while (std::getline(std::cin, line)) {
        // Splits on spaces and drops empty parts, so "fault  bad-xor   3" parses like "fault
        // bad-xor 3".
        const QStringList words = QString::fromStdString(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        const std::string command = words[0].toStdString();
        if (command == "quit") {
            break;
        } else if (command == "button") {
            for (const auto& [name, machine] : machines)
                machine->pressDataButton();
        } else if (command == "drop") {
            for (const auto& [name, machine] : machines)
                machine->inject(SimFault::DropConnection);
        } else if (command == "silent") {
            bool ok = true;
            // Without N the count is 0, which means silent at once. Text or a negative N prints
            // the usage and changes nothing.
            const int frames = words.size() >= 2 ? words[1].toInt(&ok) : 0;
            if (!ok || frames < 0) {
                std::printf("Usage: silent [N]\n");
            } else {
                for (const auto& [name, machine] : machines)
                    machine->holdAfter(frames, true);
            }
        } else if (command == "resume") {
            for (const auto& [name, machine] : machines)
                machine->release();
        } else if (command == "fault" && words.size() >= 2 && faults.count(words[1].toStdString())) {
            // COUNT defaults to 1, and both machines get the same fault with the same count.
            for (const auto& [name, machine] : machines)
                machine->inject(faults.at(words[1].toStdString()), words.size() >= 3 ? words[2].toInt() : 1);
        } else if (command == "stats") {
            for (const auto& [name, machine] : machines) {
                const SimStats s = machine->stats();
                // The pile index is shown counting from 1; the sample index is printed as it
                // stands.
                std::printf("%s: requests %d, bad %d, ignored %d, replies %d, live frames %d, stops %d, "
                            "logins %d; pile %d, sample %d\n",
                            name, s.requests, s.badRequests, s.ignored, s.replies, s.liveFrames, s.stops,
                            s.logins, machine->pileIndex() + 1, machine->sampleIndex());
            }
        } else {
            std::printf(
                "Unknown command. Commands: button, fault NAME [COUNT], drop, silent [N], resume, stats, "
                "quit\n");
        }
        std::fflush(stdout);
    }
    // On return, terminal, relay and the two machines are destroyed in reverse order of
    // construction.
    return 0;
}
