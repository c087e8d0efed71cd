/*
 * Hands the press straight to AdvertManager's class-level state and keeps none itself.
 */
#include "ads/CloseAdScreenButton.h"

#include "ads/AdvertManager.h"

void CloseAdScreenButton::CloseAd() {
    AdvertManager::CloseWaitingAd();
}
