// Sleep and wake: logind's PrepareForSleep signal on the system bus, turned
// into the engine's will-sleep and powered-on messages. The signal is
// delivered on the main thread while the event pump iterates GLib's main
// context. No system bus (containers, servers): registration is logged and
// fails, and the program goes on without the notifications.
#ifndef ENG_POWER_EVENTS_LINUX_H
#define ENG_POWER_EVENTS_LINUX_H

typedef struct _GDBusConnection GDBusConnection;

// The messages of the callback.
#define ENG_POWER_CAN_SYSTEM_SLEEP 0xE0000270u
#define ENG_POWER_SYSTEM_WILL_SLEEP 0xE0000280u
#define ENG_POWER_SYSTEM_HAS_POWERED_ON 0xE0000300u

// Registers once for the notifications: 1 on success; "Already registered."
// or the failure to reach the bus logged and 0 otherwise.
char EngPowerEventsRegisterForNotifications_LINUX();
// Ends the notifications and clears the registered flag; "Not registered."
// when not registered.
void EngPowerEventsDeregisterNotifications_LINUX();
char EngPowerEventsAreRegistered_LINUX();
// 1 between a will-sleep and the following powered-on.
char EngPowerEventsIsSystemSleeping_LINUX();

// The callback: will-sleep tells the program that the computer sleeps (the
// program releases its graphics objects), powered-on that it woke; a
// repeated message of the same kind is reported and ignored; can-sleep is
// always allowed; anything else is ignored.
void EngPowerEventsCB_LINUX(unsigned message_type);

// ---- Test seams ----
// The bus to register on instead of the system bus (a D-Bus address such as
// "unix:path=/tmp/x"); null puts the system bus back.
void EngPowerEventsSetBusAddressForTests(const char* address);
// The connection the notifications arrive on, null when not registered.
GDBusConnection* EngPowerEventsGetConnection_LINUX();
// Back to the start: not registered, awake.
void EngPowerEventsResetForTests();

#endif
