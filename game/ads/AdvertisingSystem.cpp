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
    Log::Info("ADShowTable");
    Ask("ADShowTable");
}

void AdvertisingSystem::ADShowNative()
{
    Log::Info("ADShowNative---");
    Ask("ADShowNative");
}

void AdvertisingSystem::ShowCpVideoAd()
{
    Log::Info("ShowCpVideoAd---");
    Ask("ShowCpVideoAd");
}

void AdvertisingSystem::ADShowNativeCall()
{
    Log::Info("ADShowNativeCall");
    Ask("ADShowNativeCall");
}

void AdvertisingSystem::ADShowQuit()
{
    Log::Info("ADShowQuit");
    Ask("ADShowQuit");
}

void AdvertisingSystem::ADShowMoreExciting()
{
    Log::Info("ADShowMoreExciting");
    Ask("ADShowMoreExciting");
}

void AdvertisingSystem::ADShowMobileType()
{
    Log::Info("ADShowMobileType");
    Ask("ADShowMobileType");
}

void AdvertisingSystem::ADShowAward(std::string_view award)
{
    Log::Info("ADShowAward\xEF\xBC\x9A {}", award); // a full-width colon, as the host's log reads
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
