import java.lang.reflect.Method;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.file.Path;
import java.util.Arrays;

/**
 * Runs a main class of the app's classes through a class loader of its own, as a phone
 * does: the VM's system class loader does not see them, and neither does a thread that
 * native code attaches. Usage: AppLauncher CLASSES_DIR MAIN_CLASS ARGS...
 */
public final class AppLauncher {
    public static void main(String[] args) throws Exception {
        URL classes = Path.of(args[0]).toUri().toURL();
        ClassLoader app = new URLClassLoader(new URL[] {classes}, ClassLoader.getPlatformClassLoader());
        Method main = app.loadClass(args[1]).getMethod("main", String[].class);
        main.invoke(null, (Object) Arrays.copyOfRange(args, 2, args.length));
    }
}
