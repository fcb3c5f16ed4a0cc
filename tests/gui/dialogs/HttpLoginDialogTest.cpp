// The HTTP client's 401 answered through the real login prompt.
#include <gtest/gtest.h>

#include <string>

#include "DialogTestSupport.h"
#include "containers/CmArray.h"
#include "core/FInitializer.h"
#include "gui/controls/UTextEdit.h"
#include "gui/dialogs/UCommonDialog.h"
#include "io/FUrl.h"
#include "io/FUrlHttpHandler.h"
#include "io/NStream.h"
#include "io/ScriptedHttpServer.h"
#include "io/FUrlHandler.h"

namespace {

using HttpLoginDialogTest = DialogFixture;

TEST_F(HttpLoginDialogTest, A401AsksThroughTheNameAndPasswordPrompt)
{
    // The initializers run only if no http handler is registered or the network is not ready, so
    // the test works both alone and after others that started them.
    if (!UrlMetaHandler::findScheme("http") || !NStream::isNetworkReady())
        runInitializers();
    UCommonDialog::clearScript();
    ScriptedHttpServer server({"HTTP/1.0 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"x\"\r\n\r\n",
                               "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok"});
    FUrl target(("http://127.0.0.1:" + std::to_string(server.port()) + "/private").c_str());
    ASSERT_TRUE(target.findHandler());
    auto* handler = static_cast<FUrlHttpHandler*>(target.getHandler());
    std::string title;
    // Set before open(), because the prompt comes up and is answered while open() runs.
    onDialogs({[&](UModalDialog* dialog) {
        FString text;
        dialog->getTitle(text);
        title = text.text();
        CmArray fields(10);
        dialog->findSubViewsOfClass("UTextEdit", fields, true);
        ASSERT_EQ(fields.getCount(), 2);
        // The first field found is the name, the second the password. Basic authentication joins
        // them with a colon before encoding, so swapped fields would change the header checked
        // below.
        static_cast<UTextEdit*>(fields.at(0))->setText("user");
        static_cast<UTextEdit*>(fields.at(1))->setText("pass");
        dialog->key(UKeyCode(0, UModalDialog::kReturnKey, 0));
    }});
    ASSERT_TRUE(handler->open());
    EXPECT_EQ(title, "Authentication needed");
    server.stop();
    // One request brings the 401, the second carries the credentials; a third would mean that the
    // login was asked for or sent again.
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_NE(server.requests()[1].find("Authorization: Basic dXNlcjpwYXNz\r\n"), std::string::npos);
    handler->close();
}

}  // namespace
