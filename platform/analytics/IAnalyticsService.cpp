// Status names for the log.
#include "platform/analytics/IAnalyticsService.h"

// Maps each dependency status to a fixed text for the log. The texts are string literals, so the
// returned pointer stays valid and must not be freed.
const char* IAnalyticsService::StatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::AVAILABLE:
            return "Available";
        case DependencyStatus::UNAVAILABLE_DISABLED:
            return "UnavailableDisabled";
        case DependencyStatus::UNAVAILABLE_INVALID:
            return "UnavailableInvalid";
        case DependencyStatus::UNAVAILABLE_MISSING:
            return "UnavailableMissing";
        case DependencyStatus::UNAVAILABLE_PERMISSION:
            return "UnavailablePermission";
        case DependencyStatus::UNAVAILABLE_UPDATEABLE:
            return "UnavailableUpdateable";
        case DependencyStatus::UNAVAILABLE_UPDATING:
            return "UnavailableUpdating";
        case DependencyStatus::UNAVAILABLE_OTHER:
            return "UnavailableOther";
    }
    // Reached only by a number cast to the enum that matches no case, such as 8.
    return "Unknown";
}
