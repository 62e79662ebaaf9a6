/*
 * Switches the whole process to a locale that writes 1.5 as 1,5, and back again at the end of the
 * scope. The constructor reports failure through ok() instead of throwing, so a caller checks that
 * before relying on the comma.
 */
#pragma once

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/FileTests.h"

namespace testing_support {

// Makes de_DE.UTF-8 (decimal comma) the process locale for one scope: the
// system's when installed, else one compiled with localedef into a private
// folder named by LOCPATH. ok() is false (with reason()) when neither works.
class GermanLocale {
public:
    GermanLocale() {
        const char* current = std::setlocale(LC_ALL, nullptr);
        // Copied because a later setlocale call may overwrite the returned string.
        previous_ = current ? current : "C";
        if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
            const std::filesystem::path dir = folder_.path() / "de_DE.UTF-8";
            const std::string command = "localedef -i de_DE -f UTF-8 '" + dir.string() + "' >/dev/null 2>&1";
            // The empty path is tested first: without a private folder, dir would be relative and
            // localedef would write into the working directory.
            if (folder_.path().empty() || std::system(command.c_str()) != 0) {
                reason_ = "localedef could not compile de_DE.UTF-8 (is the locales package installed?)";
                return;
            }
            ::setenv("LOCPATH", folder_.path().c_str(), 1);
            // Set before the second attempt, so the destructor removes LOCPATH even if that
            // attempt fails.
            setLocPath_ = true;
            if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
                reason_ = "the compiled de_DE.UTF-8 locale could not be set";
                return;
            }
        }
        // A successful setlocale is not enough; the decimal point itself is checked.
        const std::lconv* conv = std::localeconv();
        if (conv == nullptr || std::string(conv->decimal_point) != ",") {
            reason_ = "de_DE.UTF-8 is set but its decimal point is not a comma";
            return;
        }
        ok_ = true;
    }
    // The body runs before folder_ is destroyed, so the compiled locale is out of use when its
    // files are deleted.
    ~GermanLocale() {
        std::setlocale(LC_ALL, previous_.c_str());
        if (setLocPath_) ::unsetenv("LOCPATH");
    }
    GermanLocale(const GermanLocale&) = delete;
    GermanLocale& operator=(const GermanLocale&) = delete;

    bool ok() const { return ok_; }
    const std::string& reason() const { return reason_; }

private:
    TempFolder folder_;
    std::string previous_;
    std::string reason_;
    bool ok_ = false;
    bool setLocPath_ = false;
};

}  // namespace testing_support
