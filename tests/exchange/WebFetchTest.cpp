/*
 * Downloads pages from a local test server and checks what comes back: the body and final address
 * on success, or a worded failure. Each test builds its addresses with at() and passes the short
 * time limit from quick(), so a stalled answer ends soon. The address rules are checked on text
 * and URLs alone, apart from one fetch that has to fail. The last test goes through download and
 * reading together, where the result holds either a recipe or a problem.
 */
#include "exchange/WebFetch.h"
#include "exchange/WebImport.h"
#include "support/WebServerSuite.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <gtest/gtest.h>

using namespace exchange::web;

namespace {

// A web server of its own on 127.0.0.1 (web_server.py), for the whole suite.
class WebFetchTest : public WebServerSuite<>
{
protected:
    // Needs the suite's server to be running, since the address is asked from it at each call and
    // not stored.
    static QUrl at(const char* path) { return s_server->at(QString::fromLatin1(path)); }

    static FetchOptions quick()
    {
        FetchOptions options;
        // The "/slow" case expects the words "within 2 seconds", which come from this value, so
        // change both together.
        options.timeoutMs = 2000;
        return options;
    }
};

TEST_F(WebFetchTest, PageAndRedirects)
{
    const FetchResult page = fetchPage(at("/page"), quick());
    ASSERT_FALSE(page.failure) << page.failure->toStdString();
    EXPECT_TRUE(page.body.contains("Served Soup"));
    EXPECT_TRUE(page.contentType.startsWith("text/html"));

    const FetchResult redirected = fetchPage(at("/redirect"), quick());
    ASSERT_FALSE(redirected.failure) << redirected.failure->toStdString();
    // The result names the address reached in the end, not the one asked for.
    EXPECT_EQ(redirected.address, at("/page"));
    EXPECT_TRUE(redirected.body.contains("Served Soup"));

    // These two calls sit on either side of the limit: "/chain/4" must still arrive, and one step
    // more must be refused.
    const FetchResult five = fetchPage(at("/chain/4"), quick());
    EXPECT_FALSE(five.failure);
    const FetchResult six = fetchPage(at("/chain/5"), quick());
    ASSERT_TRUE(six.failure);
    EXPECT_EQ(*six.failure, "the page redirects more than 5 times");
}

TEST_F(WebFetchTest, FailuresSayWhy)
{
    const struct
    {
        const char* path;
        const char* failure;
    } cases[] = {
        {"/missing", "the server answered 404"},
        {"/to-plain-http", "the page redirects to an address that is not https"},
        {"/big", "the page is larger than 10 MB"},
        {"/big-unannounced", "the page is larger than 10 MB"},
        {"/slow", "no complete answer within 2 seconds"},
    };
    // The failure text is compared by its start, so more detail may follow the expected words. The
    // body must be empty even when part of a page had already arrived, as in the size cases. Ten
    // seconds leaves ample room above the two-second limit while still catching a fetch that
    // hangs.
    for (const auto& c : cases) {
        QElapsedTimer timer;
        timer.start();
        const FetchResult result = fetchPage(at(c.path), quick());
        ASSERT_TRUE(result.failure) << c.path;
        EXPECT_TRUE(result.failure->startsWith(QLatin1StringView(c.failure)))
            << c.path << ": " << result.failure->toStdString();
        EXPECT_TRUE(result.body.isEmpty()) << c.path;
        EXPECT_LT(timer.elapsed(), 10000) << c.path;
    }
}

TEST_F(WebFetchTest, OnlySecureAddressesLeaveThisMachine)
{
    // Plain http is rewritten to https, and an explicit port 80 is dropped with it, since keeping
    // it would send https to the http port. Text without a scheme gets https. Only the loopback
    // address keeps http and its port, which the test server depends on.
    const struct
    {
        const char* text;
        const char* address; // empty: refused
    } cases[] = {
        {"https://food.example/r", "https://food.example/r"},
        {"http://food.example/r", "https://food.example/r"},
        {"http://food.example:80/r", "https://food.example/r"},
        {"www.food.example/r", "https://www.food.example/r"},
        {"http://127.0.0.1:8080/r", "http://127.0.0.1:8080/r"},
        {"ftp://food.example/r", ""},
        {"file:///etc/passwd", ""},
        {"https://", ""},
    };
    for (const auto& c : cases) {
        const std::optional<QUrl> address = webAddress(QString::fromUtf8(c.text));
        // Tests the first character: an empty string starts with the terminating zero and means
        // that no address may come back.
        if (*c.address) {
            // A missing address becomes an empty string here, so the entry fails with a readable
            // comparison instead of reading an empty optional.
            EXPECT_EQ(address.value_or(QUrl()).toString(), QString::fromUtf8(c.address)) << c.text;
        } else {
            EXPECT_FALSE(address) << c.text;
        }
    }
    // The loopback exception is for the numeric address; the name localhost does not get it.
    EXPECT_FALSE(isAllowedAddress(QUrl(QStringLiteral("http://localhost/r"))));
    // fetchPage has to refuse plain http itself. The rewriting to https belongs to webAddress,
    // which is not called here.
    EXPECT_TRUE(fetchPage(QUrl(QStringLiteral("http://food.example/r"))).failure);
}

TEST_F(WebFetchTest, ReadsADownloadedPage)
{
    const PageRecipe read = readPageRecipe(at("/page").toString(), quick());
    ASSERT_TRUE(read.recipe);
    EXPECT_EQ(read.recipe->title, "Served Soup");
    EXPECT_EQ(read.recipe->source, at("/page").toString());
    EXPECT_EQ(read.recipe->steps(), (QStringList{"Boil the water.", "Add the salt."}));

    // Two kinds of problem are kept apart: a page that arrived but holds no recipe is NoRecipe,
    // and a page that could not be fetched is Failed.
    const PageRecipe none = readPageRecipe(at("/no-recipe").toString(), quick());
    ASSERT_TRUE(none.problem);
    EXPECT_EQ(none.problem->outcome, WebImportResult::Outcome::NoRecipe);
    EXPECT_TRUE(none.problem->message.contains(at("/no-recipe").toString()));

    const PageRecipe missing = readPageRecipe(at("/missing").toString(), quick());
    ASSERT_TRUE(missing.problem);
    EXPECT_EQ(missing.problem->outcome, WebImportResult::Outcome::Failed);
}

} // namespace
