/*
 * One computer colour's share trade with the bank, and the strength factor that scales its unit
 * production. Prices come from the economy's running points of a company, and money moves through
 * lMoney. Shares move between the colour and iBankOwner in clsEconomy.
 */
#include "game/rules/modAI_shares.h"

#include "game/startup/codes.h"
#include "game/startup/globals.h"
#include "game/startup/trace.h"
#include "game/world/clsEconomy.h"
#include "platform/ui/services.h"
#include "platform/vb/runtime.h"

namespace modAI {

namespace {

int drawUpTo(int n) {
    // Rnd answers from 0 up to below 1, so the result runs from 1 to n.
    return static_cast<int>(vb::Int(vb::Rnd() * static_cast<float>(n))) + 1;
}

// The price of s shares of company, in whole trade coins. Held as a Long: a large
// company's price must not overflow in the middle of a computer turn.
vb::Long price(int s, int company) {
    // s shares cost s × points / 100, rounded. For example, 3 shares at 240 points cost 7.2, which
    // becomes 7.
    return vb::CLng(vb::Round(s * modMain::Economy->dRunningTotalPoints(company) / 100.0));
}

} // namespace

bool bBuyAndSellSharesAI(vb::Integer colour) {
    using namespace modMain;
    Trace(QStringLiteral("modAI"), QStringLiteral("bBuyAndSellSharesAI(ByVal ") + QString::number(colour) +
                                       QStringLiteral(") As Boolean"));
    bool result = false;
    clsEconomy& e = *Economy;

    // Sale to the bank.
    int company = drawUpTo(7);
    const int held = e.iSharesOwner(company, colour);
    if (held > 0) {
        const int s = drawUpTo(held);
        lMoney(colour - 1) += price(s, company);
        e.setISharesOwner(company, colour, held - s);
        e.setISharesOwner(company, iBankOwner, e.iSharesOwner(company, iBankOwner) + s);
        result = true;
    }

    // Purchase from the bank.
    company = drawUpTo(7);
    const int offered = e.iSharesOwner(company, iBankOwner);
    if (offered > 0) {
        const int s = drawUpTo(offered);
        const vb::Long cost = price(s, company);
        // The sum is taken in long long so that money + 100 cannot overflow. The purchase may
        // leave the colour at most 100 in debt.
        if (static_cast<long long>(cost) <= static_cast<long long>(lMoney(colour - 1)) + 100) {
            lMoney(colour - 1) -= cost;
            // The bank's new holding is computed from offered, which was read before the trade.
            e.setISharesOwner(company, iBankOwner, offered - s);
            e.setISharesOwner(company, colour, e.iSharesOwner(company, colour) + s);
            result = true;
        }
    }
    return result;
}

vb::Single singleFaktorAIPower(vb::Integer colour) {
    using namespace modMain;
    const auto call = [&] {
        return QStringLiteral("singleFaktorAIPower(") + QString::number(colour) +
               QStringLiteral(") As Single");
    };
    if (Tracing())
        Trace(QStringLiteral("modAI"), call());
    const int kind = bytePlayerKind(colour - 1);
    if (kind == byteNotIncluded)
        ui::MsgBox(QStringLiteral("Function has been called\r\nfor not included color."), ui::vbCritical,
                   QStringLiteral("modAI.") + call());
    // A human colour counts as strength 4. The factor is the strength / 4: kind 2 gives 0.5 and a
    // human gives 1.0.
    const int v = kind == byteHotSeat ? 4 : kind;
    return static_cast<vb::Single>(v * 2) / 8.0f;
}

} // namespace modAI
