// Linux has no last-chance filter: the program's own message always follows.
#include "platform/platform.h"

void OfferToLastChanceFilter(const void*) {}
