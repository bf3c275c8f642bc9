#pragma once
// modAI: the computer player's share trading and its strength factor.
#include "platform/vb/types.h"

namespace modAI {

// One share trade of colour with the bank: first a random part of its holding in a
// random company is sold at points / 100 a share, then a random part of the bank's
// holding in a company drawn anew is bought, unless that leaves the colour more
// than 100 trade coins in debt. True when a sale or a purchase took place.
bool bBuyAndSellSharesAI(vb::Integer colour);

// The factor that scales how often a computer colour's stations and carriers
// produce units: its strength / 4 (a human colour counts as strength 4). A call for
// a colour that is not in the game is reported by message box; it still answers.
vb::Single singleFaktorAIPower(vb::Integer colour);

} // namespace modAI
