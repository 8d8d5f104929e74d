/*
 * Puts a session count into words, singular only for exactly 1.
 */
#include "LumvaneCore/SessionList/ShutCount.h"

namespace lumvane {

std::string ShutCount::said(std::int64_t count) { return std::to_string(count) + (count == 1 ? " session" : " sessions"); }

} // namespace lumvane
