#include "game/ads/AdvertisingSystem.h"

#include "engine/core/Log.h"
#include "engine/services/HostActivity.h"

namespace {

// A request the host cannot take, whatever its failure, is dropped here: the
// game goes on as if it had.
template <class... Args> void Ask(std::string_view method, Args... args)
{
    try {
        HostActivity::Call(method, args...);
    } catch (...) { // dropping it is the point
    }
}

} // namespace

void AdvertisingSystem::ADShowTable()
{
    Log::Debug("ADShowTable");
    Ask("ADShowTable");
}

void AdvertisingSystem::ADShowNative()
{
    Log::Debug("ADShowNative---");
    Ask("ADShowNative");
}

void AdvertisingSystem::ShowCpVideoAd()
{
    Log::Debug("ShowCpVideoAd---");
    Ask("ShowCpVideoAd");
}

void AdvertisingSystem::ADShowNativeCall()
{
    Log::Debug("ADShowNativeCall");
    Ask("ADShowNativeCall");
}

void AdvertisingSystem::ADShowQuit()
{
    Log::Debug("ADShowQuit");
    Ask("ADShowQuit");
}

void AdvertisingSystem::ADShowMoreExciting()
{
    Log::Debug("ADShowMoreExciting");
    Ask("ADShowMoreExciting");
}

void AdvertisingSystem::ADShowMobileType()
{
    Log::Debug("ADShowMobileType");
    Ask("ADShowMobileType");
}

void AdvertisingSystem::ADShowAward(std::string_view award)
{
    Log::Debug("ADShowAward\xEF\xBC\x9A {}", award); // a full-width colon, as the host's log reads
    Ask("ADShowAward", award);
}

void AdvertisingSystem::YinSiZhengCe()
{
    Ask("YinSiZhengCe");
}

void AdvertisingSystem::hidebanner()
{
    Ask("hidebanner");
}
