# Tests of the system services, alerts and the native dialog window.
