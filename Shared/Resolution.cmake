# The resolution settings module and its start-up dialog.
