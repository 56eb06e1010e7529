// The simulated machine itself, driven without a link and on its own clock
// readings: what it accepts, what it answers and when it streams.
#include "MachineSim.h"
#include "core/comm/FrameProtocol.h"
#include "support/MachineFrames.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

using namespace talvero;
using namespace machineframes;
using Clock = MachineSim::Clock;
using namespace std::chrono_literals;

namespace {

// The piles are all generated with the same depth.
std::vector<Pile> smallPiles(int count = 2, int depthMm = 100)
{
    std::vector<Pile> piles;
    for (int i = 0; i < count; ++i)
        piles.push_back(generatedPile(depthMm, 50));
    return piles;
}

// Everything the machine writes until nothing more falls due before the
// given time, taken as a transport takes it.
std::vector<std::vector<std::uint8_t>> drain(MachineSim& m, Clock::time_point until)
{
    std::vector<std::vector<std::uint8_t>> writes;
    for (;;) {
        // Each write is kept as its own entry, so a frame split over two writes shows up as two
        // entries.
        while (std::optional<MachineSim::Write> w = m.nextWrite(Clock::now()))
            writes.push_back(w->bytes);
        const std::optional<Clock::time_point> due = m.nextDue();
        // Draining stops once nothing is scheduled or the next due time lies past until. drain(m,
        // now) therefore collects only what is already due, and a held or silent machine returns
        // at once instead of waiting out until.
        if (!due || *due > until)
            return writes;
        // This is a real sleep, so a stream at 1000 Hz takes about one millisecond per sample.
        std::this_thread::sleep_until(*due);
    }
}

// Only the first write due right away is returned, and the rest is dropped. Tests that expect
// several writes, such as the garbage before a reply, call drain themselves.
std::vector<std::uint8_t> answerTo(MachineSim& m, const std::vector<std::uint8_t>& request)
{
    m.receive(request);
    const auto writes = drain(m, Clock::now());
    return writes.empty() ? std::vector<std::uint8_t>{} : writes.front();
}

} // namespace

TEST(MachineSim, AnswersOnlyWellFormedRequests)
{
    MachineSim m(smallPiles());
    // Without a relay the machine answers at once. When connected through a relay it first wants
    // the relay login.
    m.connected(false);
    const std::vector<std::uint8_t> good = startComm();

    // Each copy breaks one thing: the check byte, the byte at 15, or the length in byte 2. The
    // last one is framed correctly but is too short.
    std::vector<std::uint8_t> badXor = good;
    badXor[13] ^= 0x01;
    std::vector<std::uint8_t> noLineEnd = good;
    noLineEnd[15] = 0x00;
    std::vector<std::uint8_t> wrongLength = good;
    wrongLength[2] = 0x0F;
    std::vector<std::uint8_t> shortStart = request(0x01, {0x01, 0x40, 0x02}); // framed, but 10 bytes
    for (const auto* bad : {&badXor, &noLineEnd, &wrongLength, &shortStart})
        EXPECT_TRUE(answerTo(m, *bad).empty());
    EXPECT_EQ(m.stats().requests, 0);
    // The count is checked with at least 4, because one bad buffer may count more than once.
    EXPECT_GE(m.stats().badRequests, 4);

    // Noise before a good request does not hide it.
    std::vector<std::uint8_t> noisy = {0x00, 0x02, 0x00};
    noisy.insert(noisy.end(), good.begin(), good.end());
    // The noise bytes are skipped and the good request behind them is still found.
    const std::vector<std::uint8_t> reply = answerTo(m, noisy);
    ASSERT_TRUE(validReply(reply));
    EXPECT_EQ(reply[3], 0x01);
    EXPECT_EQ(reply[7], 0x11);
    // requests() keeps only accepted requests, so neither the bad buffers nor the noise appear in
    // it.
    EXPECT_EQ(m.requests(), std::vector<std::vector<std::uint8_t>>{good});
}

TEST(MachineSim, ShortRepliesEchoTheirRequest)
{
    MachineSim m(smallPiles());
    m.connected(false);
    struct Case {
        std::vector<std::uint8_t> request;
        std::uint8_t command;
        std::uint8_t status;
    };
    // Each case gives the command expected in byte 3 and the status expected in byte 7. Byte 4
    // must echo the request's byte 4.
    const Case cases[] = {
        {startComm(), 0x01, 0x11},
        {endComm(), 0x02, 0x01},
        {stop(), 0x0C, 0x01},
        {buttonCheck(), 0x0A, 0x00},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> reply = answerTo(m, c.request);
        ASSERT_EQ(reply.size(), 16u);
        EXPECT_TRUE(validReply(reply));
        EXPECT_EQ(reply[3], c.command);
        EXPECT_EQ(reply[4], c.request[4]);
        EXPECT_EQ(reply[7], c.status);
    }
    SimOptions refusing;
    // startStatus replaces the status of the start reply. 0x10 has bit 0 clear, which the mask
    // below checks.
    refusing.startStatus = 0x10;
    MachineSim r(smallPiles(), refusing);
    r.connected(false);
    EXPECT_EQ(answerTo(r, startComm())[7] & 0x01, 0);
}

TEST(MachineSim, RelayWantsTheLoginFirst)
{
    MachineSim m(smallPiles());
    m.connected(true);
    // On a relay link, a request that comes before the login gets no answer and is counted as
    // ignored.
    EXPECT_TRUE(answerTo(m, startComm()).empty());
    EXPECT_EQ(m.stats().ignored, 1);
    // The login's fields are kept in logins(), and the login's reply carries 0xFF in byte 3.
    const std::vector<std::uint8_t> login = answerTo(m, relayLogin("NV-100", "0007", "10.1.2.3", "NET-1", 2));
    ASSERT_TRUE(validReply(login));
    EXPECT_EQ(login[3], 0xFF);
    EXPECT_TRUE(validReply(answerTo(m, startComm())));
    ASSERT_EQ(m.logins().size(), 1u);
    const SimLogin l = m.logins().front();
    EXPECT_EQ(l.modelName, QByteArray("NV-100"));
    EXPECT_EQ(l.machineNo, QByteArray("0007"));
    EXPECT_EQ(l.address, QByteArray("10.1.2.3"));
    EXPECT_EQ(l.networkId, QByteArray("NET-1"));
    EXPECT_EQ(l.boxType, 2);

    SimOptions refusing;
    refusing.refuseRelayLogin = true;
    MachineSim r(smallPiles(), refusing);
    r.connected(true);
    r.receive(relayLogin());
    // A refused login does not send a reply. Instead its write has drop set, which answerTo cannot
    // show, so nextWrite is read directly.
    const std::optional<MachineSim::Write> w = r.nextWrite(Clock::now());
    ASSERT_TRUE(w.has_value());
    EXPECT_TRUE(w->drop);
}

TEST(MachineSim, LocationCarriesDigitsAndHemispheres)
{
    struct Case {
        double latitude;
        double longitude;
        const char* text; // bytes 13..33
    };
    // Each coordinate is written as degrees and minutes. For example, 12.51 gives 12 degrees and
    // 0.51 × 60 = 30.6 minutes, so "1230.6000N". Longitude uses three degree digits, so 45.255
    // gives "04515.3000E". A negative value writes its magnitude with S or W: 33.8688 gives 52.128
    // minutes, so "3352.1280S". Zero counts as N and E.
    const Case cases[] = {
        {12.51, 45.255, "1230.6000N04515.3000E"},
        {-33.8688, -151.2093, "3352.1280S15112.5580W"},
        {0.0, 0.0, "0000.0000N00000.0000E"},
    };
    for (const Case& c : cases) {
        SimOptions o;
        o.latitude = c.latitude;
        o.longitude = c.longitude;
        MachineSim m(smallPiles(), o);
        m.connected(false);
        // The reply is 40 bytes long and echoes both request bytes. The location text fills bytes
        // 13 to 33.
        const std::vector<std::uint8_t> reply = answerTo(m, location(17, 64));
        ASSERT_EQ(reply.size(), 40u);
        EXPECT_TRUE(validReply(reply));
        EXPECT_EQ(reply[3], 0x03);
        EXPECT_EQ(reply[4], 17);
        EXPECT_EQ(reply[5], 64);
        EXPECT_EQ(std::string(reply.begin() + 13, reply.begin() + 34), c.text);
    }
}

TEST(MachineSim, StreamsThePileThenEndsItAndWaitsForTheButton)
{
    SimOptions o;
    // At 1000 Hz a frame falls due every millisecond. A button delay of 0 makes the data button
    // count as pressed as soon as the pile ends.
    o.rateHz = 1000;
    o.buttonDelayMs = 0;
    const std::vector<Pile> piles = smallPiles(2, 100);
    MachineSim m(piles, o);
    m.connected(false);
    m.receive(liveStart());
    const auto frames = drain(m, Clock::now() + 10s);
    // The stream holds one frame per sample plus one closing frame.
    ASSERT_EQ(frames.size(), piles[0].size() + 1);
    for (std::size_t i = 0; i < piles[0].size(); ++i) {
        // liveFrame is static, so the expected frames can be built without a machine.
        ASSERT_EQ(frames[i], MachineSim::liveFrame(piles[0][i])) << i;
        EXPECT_TRUE(validReply(frames[i]));
    }
    // The frame after the last sample has the recording bit clear and ends the stream.
    EXPECT_EQ(frames.back()[9] & 0x01, 0);
    EXPECT_FALSE(m.streaming());

    // The data button starts the next pile, and live data then come from it.
    EXPECT_EQ(answerTo(m, buttonCheck())[7], 0x01);
    EXPECT_EQ(m.pileIndex(), 1);
    m.receive(liveStart());
    const auto next = drain(m, Clock::now() + 10s);
    ASSERT_FALSE(next.empty());
    EXPECT_EQ(next.front(), MachineSim::liveFrame(piles[1][0]));

    // After the last pile nobody presses the button, unless by hand.
    EXPECT_EQ(answerTo(m, buttonCheck())[7], 0x00);
    m.pressDataButton();
    EXPECT_EQ(answerTo(m, buttonCheck())[7], 0x01);
    EXPECT_EQ(m.pileIndex(), 0);
}

TEST(MachineSim, NoLiveFrameFollowsAStop)
{
    SimOptions o;
    o.rateHz = 100;
    // A 20 000 mm pile at 100 Hz still has many frames ahead when the stop comes.
    MachineSim m({generatedPile(20'000)}, o);
    m.connected(false);
    m.receive(liveStart());
    const Clock::time_point t0 = Clock::now();
    // Frames planned (one split in two writes) are still waiting when the stop arrives.
    m.inject(SimFault::SplitFrame, 1);
    ASSERT_TRUE(m.nextWrite(t0).has_value());
    m.receive(stop());
    const auto after = drain(m, t0 + 2s);
    // Only the rest of the frame already on its way, then the stop's reply.
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].size(), 69u);
    EXPECT_EQ(after[1], MachineSim::shortReply(0x0C, std::array<std::uint8_t, 3>{0x02, 0x10, 0x01}, 0x01));
    EXPECT_FALSE(m.streaming());
    EXPECT_EQ(m.stats().stops, 1);
}

TEST(MachineSim, HoldsTheStreamAfterAGivenFrameUntilReleased)
{
    SimOptions o;
    o.rateHz = 1000;
    const std::vector<Pile> piles = smallPiles(1, 1000);
    MachineSim m(piles, o);
    m.connected(false);
    // The hold is set before the start. Once three frames are sent, nextDue is empty, so drain
    // returns instead of sleeping 10 s.
    m.holdAfter(3);
    m.receive(liveStart());
    // However long one waits: three frames, then nothing falls due.
    std::vector<std::vector<std::uint8_t>> frames = drain(m, Clock::now() + 10s);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_TRUE(m.holding());
    EXPECT_FALSE(m.nextDue().has_value());
    // Held, the machine still answers.
    EXPECT_EQ(answerTo(m, buttonCheck()).size(), 16u);
    m.release();
    EXPECT_FALSE(m.holding());
    frames = drain(m, Clock::now() + 10s);
    // The stream resumes at sample 3 and sends the remaining samples plus the closing frame.
    ASSERT_EQ(frames.size(), piles[0].size() - 3 + 1);
    EXPECT_EQ(frames.front(), MachineSim::liveFrame(piles[0][3]));
    EXPECT_EQ(frames.back()[9] & 0x01, 0) << "the pile ends as it would have";
}

TEST(MachineSim, ASilentMachineSendsNothingAtAllUntilReleased)
{
    // After the second live frame.
    {
        SimOptions o;
        o.rateHz = 1000;
        // After two frames the machine writes nothing at all. Requests are still heard, so the
        // stop is counted, but none is answered until release.
        o.silentAfterFrames = 2;
        MachineSim m(smallPiles(1, 1000), o);
        m.connected(false);
        m.receive(liveStart());
        EXPECT_EQ(drain(m, Clock::now() + 10s).size(), 2u);
        EXPECT_TRUE(answerTo(m, buttonCheck()).empty());
        EXPECT_TRUE(answerTo(m, stop()).empty());
        EXPECT_EQ(m.stats().stops, 1) << "heard, not answered";
        m.release();
        EXPECT_EQ(answerTo(m, buttonCheck()).size(), 16u);
    }
    // On the stop of live data; a stop while nothing streams is answered.
    {
        SimOptions o;
        o.rateHz = 1000;
        // A stop while idle is answered. A stop during streaming goes unanswered and puts the
        // machine on hold, after which further stops and live frames stay silent too.
        o.silentAtLiveStop = true;
        MachineSim m(smallPiles(1, 1000), o);
        m.connected(false);
        EXPECT_EQ(answerTo(m, stop()).size(), 16u);
        m.receive(liveStart());
        // This makes sure the stream is under way before the stop is sent.
        ASSERT_TRUE(m.nextWrite(Clock::now()).has_value());
        EXPECT_TRUE(answerTo(m, stop()).empty());
        EXPECT_TRUE(m.holding());
        EXPECT_TRUE(answerTo(m, stop()).empty());
        EXPECT_TRUE(drain(m, Clock::now() + 1s).empty());
    }
}

TEST(MachineSim, FaultsChangeTheNextReplies)
{
    MachineSim m(smallPiles());
    m.connected(false);
    // The undisturbed reply is kept as the baseline for every fault below.
    const std::vector<std::uint8_t> normal = answerTo(m, startComm());

    // BadXor damages only the next reply, and it does so by flipping byte 13 with 0xFF.
    m.inject(SimFault::BadXor);
    std::vector<std::uint8_t> r = answerTo(m, startComm());
    EXPECT_FALSE(validReply(r));
    EXPECT_EQ(r[13], normal[13] ^ 0xFF);

    // The frame stays valid, but its command byte no longer matches the request.
    m.inject(SimFault::WrongEcho);
    r = answerTo(m, startComm());
    EXPECT_TRUE(validReply(r));
    EXPECT_NE(r[3], 0x01);

    // Three extra bytes go out as a write of their own before the normal reply. answerTo would
    // return only them, so drain is used instead.
    m.inject(SimFault::GarbageBefore);
    m.receive(startComm());
    auto writes = drain(m, Clock::now());
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0], std::vector<std::uint8_t>({0x47, 0x41, 0xFD}));
    EXPECT_EQ(writes[1], normal);

    // The two parts together make the normal 16 bytes. The one-second window lets the second part
    // fall due.
    m.inject(SimFault::SplitFrame);
    m.receive(startComm());
    writes = drain(m, Clock::now() + 1s);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].size() + writes[1].size(), 16u);

    // The count of 2 leaves two requests unanswered, and the third one gets the normal reply
    // again.
    m.inject(SimFault::Silence, 2);
    EXPECT_TRUE(answerTo(m, startComm()).empty());
    EXPECT_TRUE(answerTo(m, startComm()).empty());
    EXPECT_EQ(answerTo(m, startComm()), normal);
}

TEST(MachineSim, ATrickleSendsFillerThatNeverFormsAReplyUntilTheNextRequest)
{
    SimOptions o;
    o.trickleGap = 20ms;
    MachineSim m(smallPiles(), o);
    m.connected(false);
    const std::vector<std::uint8_t> normal = answerTo(m, startComm());
    m.inject(SimFault::Trickle);
    const Clock::time_point t0 = Clock::now();
    m.receive(startComm());
    // Asked a second later, the machine hands on every byte due by then at
    // once, one per gap, so that a short gap keeps its rate.
    const std::optional<MachineSim::Write> w = m.nextWrite(t0 + 1s);
    ASSERT_TRUE(w.has_value());
    EXPECT_GE(w->bytes.size(), 48u);
    EXPECT_LE(w->bytes.size(), 51u);
    // The filler is counted in fillerBytes, and scanFrame finds no frame at all in it.
    EXPECT_EQ(scanFrame(w->bytes).result, 0) << "no frame, not even a damaged one";
    EXPECT_EQ(m.stats().fillerBytes, static_cast<int>(w->bytes.size()));
    // Everything due up to this time has already been handed on. The next byte falls due one gap
    // later.
    EXPECT_FALSE(m.nextWrite(t0 + 1s).has_value());
    const std::optional<MachineSim::Write> next = m.nextWrite(t0 + 1s + 20ms);
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->bytes.size(), 1u);
    // The next request ends the trickle and has its reply.
    EXPECT_EQ(answerTo(m, startComm()), normal);
    EXPECT_TRUE(drain(m, Clock::now() + 100ms).empty());
}

TEST(PileScriptFile, ReadsPilesAndNamesTheLineAtFault)
{
    // The file lives in a temporary folder that is removed together with the folder.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("piles.csv"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The pile column groups rows by name, so pile A gets two samples and pile B one. Columns such
    // as flag:14 and item:314 pick fields by their number.
    f.write("# two piles\npile,time,depth,flag:14,item:302,item:314\n"
            "A,0,0,1,10,-5\nA,1,25,1,12,3\nB,0,-10,1,0,0\n");
    f.close();
    std::vector<Pile> piles;
    QString error;
    ASSERT_TRUE(loadPileScript(path, &piles, &error)) << qPrintable(error);
    ASSERT_EQ(piles.size(), 2u);
    ASSERT_EQ(piles[0].size(), 2u);
    EXPECT_EQ(piles[0][1].depth(), 25);
    EXPECT_EQ(piles[0][0].item(314), -5);
    // The index is written as byte 57 less 7. For -5 the comment names sign and magnitude as the
    // encoding.
    EXPECT_EQ(piles[0][0].bytes[57 - 7], 0x80); // sign and magnitude
    EXPECT_TRUE(piles[0][0].recording());
    EXPECT_EQ(piles[1][0].depth(), -10);

    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("time,depth,item:999\n0,0,1\n");
    f.close();
    EXPECT_FALSE(loadPileScript(path, &piles, &error));
    EXPECT_TRUE(error.contains(QStringLiteral(":2:"))) << qPrintable(error);

    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Lines count from 1 with the header included, so the "x" in the third line is reported as
    // ":3:".
    f.write("time,depth\n0,0\n1,x\n");
    f.close();
    EXPECT_FALSE(loadPileScript(path, &piles, &error));
    EXPECT_TRUE(error.contains(QStringLiteral(":3:"))) << qPrintable(error);
}

// The simulator's pile for the ground estimations: the same pile for the
// same depth (the ground's wobble and noise are seeded), recorded from the
// surface to exactly that depth at a sample every 0.1 s, pressed again over
// the depths each lift gave up before it goes deeper.
TEST(EstimationPile, TheSamePileForTheSameDepthDownToExactlyThatDepth)
{
    // 1234 is not a multiple of 500, so it tests a last stretch shorter than the others.
    for (int depthMm : {300, 1234, 8000}) {
        SCOPED_TRACE(depthMm);
        const Pile pile = estimationPile(depthMm);
        const Pile again = estimationPile(depthMm);
        ASSERT_EQ(pile.size(), again.size());
        ASSERT_FALSE(pile.empty());
        int deepest = 0;
        int lifts = 0;
        for (std::size_t i = 0; i < pile.size(); ++i) {
            const LiveSample& s = pile[i];
            // Two calls give identical bytes, so the pile is fully reproducible.
            ASSERT_EQ(s.bytes, again[i].bytes) << "sample " << i;
            ASSERT_TRUE(s.recording());
            // Each sample's time equals its index.
            ASSERT_EQ(s.time(), static_cast<int>(i));
            ASSERT_GE(s.depth(), 0);
            ASSERT_LE(s.depth(), depthMm);
            if (s.depth() > deepest) {
                // New ground only after the depths given up were pressed again.
                ASSERT_TRUE(i == 0 || pile[i - 1].depth() == deepest) << "sample " << i;
                deepest = s.depth();
            }
            // A lift is counted where flag 19 turns on after being off.
            lifts += i > 0 && s.flag(19) && !pile[i - 1].flag(19) ? 1 : 0;
        }
        EXPECT_EQ(pile.back().depth(), depthMm);
        // The expected number of lifts is (depth − 1) / 500. This gives 0 for 300 mm, 2 for 1234
        // mm and 15 for 8000 mm (7999 / 500).
        EXPECT_EQ(lifts, (depthMm - 1) / 500);
    }
}
