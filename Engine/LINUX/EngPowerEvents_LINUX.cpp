/*
 * Turns the system's sleep and wake announcements into calls on the program object. Registering
 * opens a private bus connection and subscribes to logind's signal; the signal handler maps its
 * one boolean to a message, and the callback checks that message against the sleeping flag before
 * telling the program. Registration must come first, since the callback refuses messages without
 * it. The connection, the subscription and the registered flag are set together and cleared
 * together.
 */
#include "EngPowerEvents_LINUX.h"

#include <gio/gio.h>

#include <string>

#include "EngDebug.h"
#include "EngMain.h"

static char epe_registered_for_notifications_linux = 0;
// Separate from the registration: deregistering leaves it alone, and only a powered-on message or
// the test reset clears it.
static char epe_system_sleeping = 0;
// The bus connection and the signal subscription that setting up returns
// and tearing down closes.
static GDBusConnection* epe_connection_linux = nullptr;
// 0 means no subscription, as GLib's subscription ids are never 0.
static guint epe_subscription_linux = 0;
static std::string epe_bus_address_for_tests;

void EngPowerEventsSetBusAddressForTests(const char* address) { epe_bus_address_for_tests = address ? address : ""; }

GDBusConnection* EngPowerEventsGetConnection_LINUX() { return epe_connection_linux; }

char EngPowerEventsAreRegistered_LINUX() { return epe_registered_for_notifications_linux; }

char EngPowerEventsIsSystemSleeping_LINUX() { return epe_system_sleeping; }

// Nothing holds the sleep back (no delay lock is taken), so it is allowed
// the moment it is announced.
static void EngPowerEventsAllowPowerChange() {}

void EngPowerEventsCB_LINUX(unsigned message_type) {
  if (!epe_registered_for_notifications_linux) {
    DebugErrorAlt(ENG_FUNC, "Not registered for notifications!");
    return;
  }
  switch (message_type) {
    case ENG_POWER_SYSTEM_WILL_SLEEP:
      EngPowerEventsAllowPowerChange();
      // The flag makes the calls strictly alternate, so the program is not told twice to sleep
      // without a wake between.
      if (epe_system_sleeping) {
        DebugErrorAlt(ENG_FUNC, "System already sleeping.");
        return;
      }
      // Set before the call, so that code run by the program already sees the new state.
      epe_system_sleeping = 1;
      if (eng_main_program) eng_main_program->ComputerSleeping(1);
      break;
    case ENG_POWER_SYSTEM_HAS_POWERED_ON:
      if (!epe_system_sleeping) {
        DebugErrorAlt(ENG_FUNC, "System is not sleeping.");
        return;
      }
      epe_system_sleeping = 0;
      if (eng_main_program) eng_main_program->ComputerSleeping(0);
      break;
    case ENG_POWER_CAN_SYSTEM_SLEEP:
      EngPowerEventsAllowPowerChange();
      break;
    default:
      break;
  }
}

// logind: PrepareForSleep(true) before the sleep, (false) after the wake.
static void EngPowerEventsSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                 GVariant* parameters, gpointer) {
  // g_variant_get needs a format that matches the value, so a signal with other parameters is
  // dropped first.
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)"))) return;
  // Must be a gboolean, which is as wide as an int: "b" writes that many bytes, more than a char
  // or bool holds.
  gboolean sleeping = FALSE;
  g_variant_get(parameters, "(b)", &sleeping);
  EngPowerEventsCB_LINUX(sleeping ? ENG_POWER_SYSTEM_WILL_SLEEP : ENG_POWER_SYSTEM_HAS_POWERED_ON);
}

char EngPowerEventsRegisterForNotifications_LINUX() {
  if (epe_registered_for_notifications_linux) {
    DebugErrorAlt(ENG_FUNC, "Already registered.");
    return 0;
  }
  GError* error = nullptr;
  GDBusConnection* connection = nullptr;
  if (epe_bus_address_for_tests.empty()) {
    // A connection of our own, so that closing it never touches a shared one.
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SYSTEM, nullptr, &error);
    if (address) {
      // The message-bus flag makes GLib perform the bus's Hello exchange; a bus does not serve a
      // client before that.
      connection = g_dbus_connection_new_for_address_sync(
          address,
          GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                               G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
          nullptr, nullptr, &error);
      g_free(address);
    }
  } else {
    connection = g_dbus_connection_new_for_address_sync(
        epe_bus_address_for_tests.c_str(),
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
  }
  // Both ways of connecting end here, as does a failed address look-up, which leaves `connection`
  // null and `error` set.
  if (!connection) {
    DebugErrorAlt(ENG_FUNC, "Could not register for sleep and wake notifications: %s",
                  error ? error->message : "no system bus");
    if (error) g_error_free(error);
    return 0;
  }
  // Losing the bus must not end the process; the program can run without these notifications.
  g_dbus_connection_set_exit_on_close(connection, FALSE);
  // Delivered through the main thread's GLib main context.
  epe_subscription_linux = g_dbus_connection_signal_subscribe(
      connection, "org.freedesktop.login1", "org.freedesktop.login1.Manager", "PrepareForSleep",
      "/org/freedesktop/login1", nullptr, G_DBUS_SIGNAL_FLAGS_NONE, EngPowerEventsSignal, nullptr, nullptr);
  // Sends the queued subscription request now and not at some later turn of the main loop.
  g_dbus_connection_flush_sync(connection, nullptr, nullptr);
  epe_connection_linux = connection;
  epe_registered_for_notifications_linux = 1;
  return 1;
}

void EngPowerEventsDeregisterNotifications_LINUX() {
  if (!epe_registered_for_notifications_linux) {
    DebugErrorAlt(ENG_FUNC, "Not registered.");
    return;
  }
  // The order matters: unsubscribing needs a live connection, and the reference is dropped last
  // because both calls before it use the object.
  if (epe_connection_linux) {
    if (epe_subscription_linux) g_dbus_connection_signal_unsubscribe(epe_connection_linux, epe_subscription_linux);
    g_dbus_connection_close_sync(epe_connection_linux, nullptr, nullptr);
    g_object_unref(epe_connection_linux);
  }
  epe_subscription_linux = 0;
  epe_connection_linux = nullptr;
  epe_registered_for_notifications_linux = 0;
}

// Deregisters only when registered, so a reset from the initial state logs nothing.
void EngPowerEventsResetForTests() {
  if (epe_registered_for_notifications_linux) EngPowerEventsDeregisterNotifications_LINUX();
  epe_system_sleeping = 0;
}
