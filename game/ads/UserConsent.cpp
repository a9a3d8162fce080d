/*
 * Ties the start of the ad service to a stored consent value. OnEnable reads it and either hides
 * the popup and starts the service or leaves the popup up; Ok then starts the service, hides the
 * popup and stores the 1 that the next OnEnable finds.
 */
#include "game/ads/UserConsent.h"

#include "engine/device/Device.h"
#include "engine/io/Preferences.h"
#include "engine/io/SceneManager.h"
#include "engine/reflect/Binder.h"
#include "engine/services/AdService.h"

void UserConsent::Bind(Binder<UserConsent>& b)
{
    b.Field("policy", &UserConsent::policy);
    b.Method("Ok", &UserConsent::Ok).Method("PrivacyPolicy", &UserConsent::PrivacyPolicy);
}

void UserConsent::OnEnable()
{
    if (Preferences::GetInt(kKey, 0) != 0) {
        Owner().SetActive(false);
        AdService::Instance().Initialise(true);
    } else {
        Owner().SetActive(true);
    }
}

void UserConsent::Ok()
{
    AdService::Instance().Initialise(true);
    Owner().SetActive(false);
    Preferences::SetInt(kKey, 1);
}

void UserConsent::PrivacyPolicy()
{
    if (Device::IsOpenableLink(policy))
        Device::OpenLink(policy);
    else
        Device::OpenDocument(SceneManager::Current().Assets().Root() / "docs" / policy);
}
