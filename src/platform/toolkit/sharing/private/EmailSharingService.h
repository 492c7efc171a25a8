#pragma once

#include "platform/toolkit/sharing/PNSharingService.h"

/// Opens a new message in the user's mail program, through `xdg-email`: files are attached and links are the text.
class EmailSharingService final : public PNSharingService {
    PN_OBJECT(EmailSharingService, PNSharingService);

public:
    EmailSharingService();

    static bool isAvailable();

private:
    void share(const PNSharingItems& items) override;
    void runProgram(const std::vector<std::string>& arguments, const PNSharingItems& items);
};
