#pragma once
#include <string_view>

// The bridge to the host activity's own ad requests. Each call logs its line
// first and then asks the host by method name; whether the host has the method,
// or is there at all, never reaches the caller.
class AdvertisingSystem
{
public:
    static void ADShowTable();
    static void ADShowNative();
    static void ShowCpVideoAd();
    static void ADShowNativeCall();
    static void ADShowQuit();
    static void ADShowMoreExciting();
    static void ADShowMobileType();
    static void ADShowAward(std::string_view award);
    static void YinSiZhengCe();
    static void hidebanner();
};
