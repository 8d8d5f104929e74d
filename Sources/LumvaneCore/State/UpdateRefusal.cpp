/*
 * Maps each refusal to one fixed English sentence. The returned view points at a string literal,
 * so it stays valid for the whole run and the caller need not copy it.
 */
#include "LumvaneCore/State/UpdateRefusal.h"

namespace lumvane {

std::string_view updateRefusalWords(UpdateRefusal refusal) {
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a refusal added without a sentence here.
    switch (refusal) {
    case UpdateRefusal::addressRefused: return "The update's address is not a secure (https) address.";
    case UpdateRefusal::redirectRefused: return "The update server sent Lumvane on to an address that is not secure.";
    case UpdateRefusal::tooManyRedirects: return "The update server sent Lumvane on too many times.";
    case UpdateRefusal::unreachable: return "The update server could not be reached, or the network connection broke.";
    case UpdateRefusal::certificateRefused: return "The update server's certificate could not be verified.";
    case UpdateRefusal::serverRefused: return "The update server refused the request.";
    case UpdateRefusal::feedTooLarge: return "The update feed is larger than a feed may be.";
    case UpdateRefusal::feedMalformed: return "The update feed could not be read.";
    case UpdateRefusal::archiveLength: return "The downloaded archive is not the size the feed announced.";
    case UpdateRefusal::signatureRefused: return "The archive's signature does not match Lumvane's signing key.";
    case UpdateRefusal::archiveUnreadable: return "The archive could not be read.";
    case UpdateRefusal::entryRefused: return "The archive holds a file that an update may not install.";
    // One sentence serves two limits, the entry count and the unpacked bytes.
    case UpdateRefusal::archiveTooLarge: return "The archive holds more than an update may.";
    case UpdateRefusal::layoutRefused: return "The archive does not hold this program in the announced version.";
    case UpdateRefusal::stagingFailed: return "The update could not be written to disk.";
    // This sentence tells the person the old files are back, so the refusal fits only once they
    // have been restored.
    case UpdateRefusal::installFailed: return "A file could not be replaced on disk; the installed version was put back.";
    case UpdateRefusal::timedOut: return "The update server did not finish sending in the time allowed.";
    }
    // Reached only by a value that is no named enumerator, which a cast from a number can produce.
    return "The update stopped for a reason of its own.";
}

} // namespace lumvane
