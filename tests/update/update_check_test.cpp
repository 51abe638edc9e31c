// The background update check against a loopback endpoint: what it asks, what it stores
// and when it makes an offer.
#include "update/update_check.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <thread>

#include "net/loopback_server.h"
#include "platform/fake/fake_services.h"
#include "update/gui_thread_stand_in.h"
#include "update/update_signature.h"

namespace framix::update {
namespace {

using net::testing::TLoopbackServer;

// Builds a complete 200 reply whose Content-Length is the body's size, with the connection closed
// after it.
std::string Ok(const std::string& body) {
  return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

// What the job's two callbacks received, in the order of the calls.
struct Outcome {
  std::vector<std::string> storedSsids;
  std::vector<std::string> offers;
};

// One check's fake threads and callback results. refuseWrites makes storeSsid throw, as a failed
// settings write would.
struct Check {
  platform::FakeThreads threads;
  Outcome outcome;
  bool refuseWrites = false;

  UpdateCheckJob Job(const std::string& host, const std::string& ssid, const std::string& lang) {
    UpdateCheckJob job;
    job.host = host;
    job.ssid = ssid;
    job.uiLanguage = lang;
    job.storeSsid = [this](const std::string& s) {
      if (refuseWrites) throw std::runtime_error("Unable to write to C:\\Framix.ini");
      outcome.storedSsids.push_back(s);
    };
    job.showUpdateOffer = [this](const std::string& url) { outcome.offers.push_back(url); };
    return job;
  }
  // Runs one check against a server that answers with `reply`; returns the request line.
  std::string Run(const std::string& reply, const std::string& ssid = "old",
                  const std::string& lang = "ru") {
    // The server gets one scripted connection holding the single reply. RunPending runs the queued
    // job before the request list is read.
    TLoopbackServer server({{{reply}}});
    TMyThread::Start(threads, Job("127.0.0.1:" + std::to_string(server.Port()), ssid, lang));
    threads.RunPending();
    const auto& requests = server.Requests();
    // Only the request line is returned, cut at the first CRLF. An empty string means no request
    // arrived.
    return requests.empty() ? "" : requests[0].substr(0, requests[0].find("\r\n"));
  }
};

// The archive host is scripted for six connections, while five cases expect an offer. Each offer
// first fetches the signature file from this host, as the request count at the end shows.
TEST(UpdateCheck, EveryKindOfReply) {
  // The archive's host answers the check's look for the signature file, for every case that
  // comes so far.
  TLoopbackServer archiveHost(std::vector<net::testing::TScriptedConnection>(
      6, {.Replies = {Ok(FormatSignatureFile({7, {}}))}}));
  const std::string zip = archiveHost.Url("/of.zip");
  struct Case {
    const char* name;
    std::string reply;
    std::string lang;
    std::vector<std::string> stored;
    std::vector<std::string> offers;
  };
  // The language suffix "&l=<lang>" is appended only when the reply has exactly three fields; a
  // fourth field or a trailing ';' stores the bare "s1". Two fields, an empty body, a 404, a
  // redirect or a 5000-character third field store nothing. A trailing line break is dropped, but
  // inner ones are kept. An https or upper-case scheme stores the SSID but gets no offer.
  const Case cases[] = {
      {"three fields", Ok(zip + ";7;s1"), "ru", {"s1&l=ru"}, {zip}},
      {"https first field", Ok("https://h.example/of.zip;7;s1"), "ru", {"s1&l=ru"}, {}},
      {"scheme in capitals", Ok("HTTP://h.example/of.zip;7;s1"), "en", {"s1&l=en"}, {}},
      {"two fields", Ok(zip + ";s1"), "ru", {}, {}},
      {"two separators only", Ok(";;"), "ru", {"&l=ru"}, {}},
      {"a fourth field", Ok(zip + ";7;s1;more"), "ru", {"s1"}, {zip}},
      {"a trailing separator", Ok(zip + ";7;s1;"), "ru", {"s1"}, {zip}},
      {"a trailing line break", Ok(zip + ";7;s1\r\n"), "en", {"s1&l=en"}, {zip}},
      {"line breaks inside", Ok(zip + ";7;s1\r\nLang=en\n"), "en", {"s1\r\nLang=en&l=en"}, {zip}},
      {"empty body", Ok(""), "ru", {}, {}},
      {"not found",
       "HTTP/1.1 404 Not Found\r\nContent-Length: 11\r\n\r\n" + zip + ";7;s",
       "ru",
       {},
       {}},
      {"redirect", "HTTP/1.1 302 Found\r\nLocation: /x\r\nContent-Length: 0\r\n\r\n", "ru", {}, {}},
      {"a reply longer than one line can be",
       Ok(zip + ";7;" + std::string(5000, 's')),
       "ru",
       {},
       {}},
  };
  for (const Case& c : cases) {
    Check check;
    check.Run(c.reply, "old", c.lang);
    EXPECT_EQ(check.outcome.storedSsids, c.stored) << c.name;
    EXPECT_EQ(check.outcome.offers, c.offers) << c.name;
    // Every case starts exactly one thread, whatever the reply.
    EXPECT_EQ(check.threads.started, 1) << c.name;
  }
  archiveHost.Stop();
  // Stop ends the server before its requests are counted. There are five offered cases and five
  // signature requests.
  EXPECT_EQ(archiveHost.Requests().size(), 5u) << "once for each offer";
}

// A connection the port refuses leaves both callbacks uncalled.
TEST(UpdateCheck, RefusedConnectionChangesNothing) {
  Check check;
  const net::testing::TRefusedPort refusing;
  TMyThread::Start(check.threads,
                   check.Job("127.0.0.1:" + std::to_string(refusing.Port()), "old", "ru"));
  check.threads.RunPending();
  EXPECT_TRUE(check.outcome.storedSsids.empty());
  EXPECT_TRUE(check.outcome.offers.empty());
}

TEST(UpdateCheck, SendsTheStoredSsidBack) {
  Check check;
  // The stored value goes back as the ssid parameter exactly as stored. CR, LF and space are
  // percent-encoded, but '&' and '=' are not. That is why "s1&l=ru" reaches the server as a
  // separate l=ru parameter.
  EXPECT_EQ(check.Run(Ok(";;"), ""), "GET /_tools/updater2.php?sid=86387&r=6&ssid= HTTP/1.1")
      << "first run, no SSID yet";
  EXPECT_EQ(check.Run(Ok(";;"), "s1&l=ru"),
            "GET /_tools/updater2.php?sid=86387&r=6&ssid=s1&l=ru HTTP/1.1");
  EXPECT_EQ(check.Run(Ok(";;"), "s1\r\n&l=ru x"),
            "GET /_tools/updater2.php?sid=86387&r=6&ssid=s1%0D%0A&l=ru%20x HTTP/1.1")
      << "a stored line break must not end the request line";
}

TEST(UpdateCheck, RefusedSsidWriteEndsTheCheckWithoutAnOffer) {
  Check check;
  check.refuseWrites = true;
  // The reply is a valid three-field line, yet with the SSID write failing no offer may follow.
  check.Run(Ok("http://ZIP/of.zip;7;s1"));
  EXPECT_TRUE(check.outcome.offers.empty());
}

// Only an archive whose signature file is published for a newer release is offered; the
// SSID is kept either way.
TEST(UpdateCheck, AnOfferNeedsThePublishedSignature) {
  // Every case offers release 7 and changes only the signature reply. Only a well-formed file for
  // release 7 is accepted; one for 6 or for 1 is refused, and so is one with other leading bytes,
  // one cut short or one with a byte added.
  const std::string genuine = FormatSignatureFile({7, {}});
  struct Case {
    const char* name;
    std::string signatureReply;
    bool offered;
  };
  const Case cases[] = {
      {"published", Ok(genuine), true},
      {"not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", false},
      {"of another format", Ok("FXUPDSIG\x02" + genuine.substr(9)), false},
      {"cut short", Ok(genuine.substr(0, 76)), false},
      {"longer", Ok(genuine + "x"), false},
      {"for this release", Ok(FormatSignatureFile({6, {}})), false},
      {"for an older one", Ok(FormatSignatureFile({1, {}})), false},
  };
  for (const Case& c : cases) {
    TLoopbackServer archiveHost({{{c.signatureReply}}});
    Check check;
    TLoopbackServer server({{{Ok(archiveHost.Url("/of.zip") + ";7;s1")}}});
    TMyThread::Start(check.threads,
                     check.Job("127.0.0.1:" + std::to_string(server.Port()), "old", "ru"));
    check.threads.RunPending();
    EXPECT_EQ(check.outcome.offers.size(), c.offered ? 1u : 0u) << c.name;
    EXPECT_EQ(check.outcome.storedSsids, std::vector<std::string>{"s1&l=ru"}) << c.name;
    const auto& requests = archiveHost.Requests();
    ASSERT_EQ(requests.size(), 1u) << c.name;
    // The signature is fetched from the offered archive's host, at its path with ".sig" appended.
    EXPECT_EQ(requests[0].substr(0, requests[0].find("\r\n")), "GET /of.zip.sig HTTP/1.1");
  }
}

// An endpoint that stops sending ends the check after the idle limit, storing nothing.
TEST(UpdateCheck, AnEndpointThatGoesQuietEndsTheCheck) {
  Check check;
  // The head promises 50 bytes but only the 4 of ";;s1" follow, and the connection stays open.
  // Only the 100 ms idle limit can end the read.
  TLoopbackServer server({{.Replies = {"HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\n;;s1"},
                           .CloseAfterReplies = false}});
  UpdateCheckJob job = check.Job("127.0.0.1:" + std::to_string(server.Port()), "old", "ru");
  job.idleLimitMs = 100;  // the rest never comes, so any limit is reached
  TMyThread::Start(check.threads, std::move(job));
  check.threads.RunPending();
  EXPECT_TRUE(check.outcome.storedSsids.empty());
  EXPECT_TRUE(check.outcome.offers.empty());
}

TEST(UpdateCheck, TheOfferIsMadeOnTheGuiThreadAndTheSsidKeptOnTheWorker) {
  testing::GuiThreadStandIn threads;
  TLoopbackServer archiveHost({{{Ok(FormatSignatureFile({7, {}}))}}});
  TLoopbackServer server({{{Ok(archiveHost.Url("/of.zip") + ";7;s1")}}});
  std::vector<std::thread::id> offeredOn;
  std::vector<std::thread::id> storedOn;
  UpdateCheckJob job;
  job.host = "127.0.0.1:" + std::to_string(server.Port());
  job.uiLanguage = "ru";
  job.storeSsid = [&](const std::string&) { storedOn.push_back(std::this_thread::get_id()); };
  job.showUpdateOffer = [&](const std::string&) {
    offeredOn.push_back(std::this_thread::get_id());
  };
  TMyThread::Start(threads, std::move(job));
  // Returns once the worker has ended and what it handed to this thread has run. Only then are
  // both id lists complete.
  threads.RunUntilWorkersEnd();
  EXPECT_EQ(offeredOn, std::vector<std::thread::id>{std::this_thread::get_id()});
  ASSERT_EQ(storedOn.size(), 1u);
  EXPECT_NE(storedOn[0], std::this_thread::get_id()) << "the GUI thread does not wait for the disk";
}

}  // namespace
}  // namespace framix::update
