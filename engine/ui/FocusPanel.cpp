/*
 * Passes the panel's enabling and disabling on to UiFocus; an empty first arrives there as null.
 */
#include "engine/ui/FocusPanel.h"

#include "engine/reflect/Binder.h"
#include "engine/ui/UiFocus.h"

void FocusPanel::Bind(Binder<FocusPanel>& b)
{
    b.Field("first", &FocusPanel::first);
}

void FocusPanel::OnEnable()
{
    UiFocus::Opened(Owner(), first.Get());
}

void FocusPanel::OnDisable()
{
    UiFocus::Closed(Owner());
}
